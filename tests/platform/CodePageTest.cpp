// Windows-1252 bytes to Unicode for widgets and back; and the scripted
// message boxes the tests rely on.
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace quibbo {
namespace {

TEST(CodePage, EveryByteComesBackUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = FromAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
}

TEST(CodePage, WindowsCharactersMapBothWays)
{
    const std::pair<std::string, char16_t> cases[] = {
        {"\x80", 0x20AC},  // euro sign
        {"\x93", 0x201C},  // left double quotation mark
        {"\x9F", 0x0178},  // Y with diaeresis
        {"\xE9", 0x00E9},  // e acute
        {"A", u'A'},
    };
    for (const auto& [byte, unicode] : cases) {
        EXPECT_EQ(FromAnsi(byte), QString(QChar(unicode)));
        EXPECT_EQ(ToAnsi(QString(QChar(unicode))), byte);
    }
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Stra\xC3\x9F" "e \xE2\x82\xAC" "5 \xE6\x97\xA5")), "Stra\xDF" "e \x80" "5 ?");
}

TEST(CodePage, OutsideCodePageNamesEachCharacterThatWouldTurnIntoAQuestionMark)
{
    const struct {
        const char* text;     // UTF-8
        const char* outside;  // UTF-8
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC" "5, \xE2\x80\x9Cquoted\xE2\x80\x9D?", ""},
        {"\xD0\x9A\xD1\x83\xD1\x80\xD1\x81", "\xD0\x9A\xD1\x83\xD1\x80\xD1\x81"},  // Cyrillic, each once
        {"\xC5\x81ukasz \xC5\xBB" "ak \xC5\x81", "\xC5\x81\xC5\xBB"},                 // Polish, in order
        {"Smile \xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80"},                             // beyond 16 bits: one character
        {"\xC2\x81\xC2\x8D\xC2\x9D", ""},  // the unassigned codes pass through
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(OutsideCodePage(text), QString::fromUtf8(c.outside)) << c.text;
        // Exactly the texts that name nothing come back unchanged.
        EXPECT_EQ(FromAnsi(ToAnsi(text)) == text, !*c.outside) << c.text;
    }
}

// A text that comes as UTF-8 (a file saved by Linux, macOS or a
// spreadsheet) is carried in the code page: composed first, so a letter the
// code page has stays itself however the file wrote it (macOS writes "e"
// and the accent apart); every other character becomes ICU's Latin spelling
// of it (Any-Latin, the accents of it that the code page has kept, the rest
// through Latin-ASCII), never "?", never nothing where the script has a
// spelling. A byte that is not UTF-8 is the code page's.
TEST(CodePage, Utf8ComesIntoTheCodePageWithItsLatinSpelling)
{
    const struct {
        const char* utf8;
        bool holdsUtf8;
        const char* ansi;
        const char* lacking;  // UTF-8: each character the code page lacks, once, composed
        const char* notUtf8 = "";  // the bytes that are no UTF-8
    } cases[] = {
        {"Lef\xC3\xA8vre W\xC3\xB3jcik Ib\xC3\xA1\xC3\xB1" "ez \xE2\x82\xAC\xE2\x80\x9C", true,
         "Lef\xE8vre W\xF3jcik Ib\xE1\xF1" "ez \x80\x93", ""},
        // Decomposed, as macOS writes names: the letters the code page has.
        {"Jose\xCC\x81 Rene\xCC\x81" "e A\xCC\x8A" "ngstro\xCC\x88m", true, "Jos\xE9 Ren\xE9" "e \xC5ngstr\xF6m", ""},
        {"Nguye\xCC\x82\xCC\x83n", true, "Nguyen", "\xE1\xBB\x85"},                       // composed, then spelled
        {"\xC5\x81ukasz \xC5\x81" "aba", true, "Lukasz Laba", "\xC5\x81"},
        {"Bra\xC8\x99ov \xC4\x90or\xC4\x91" "e", true, "Brasov Dorde", "\xC8\x99\xC4\x90\xC4\x91"},
        {"GRO\xE1\xBA\x9E", true, "GROSS", "\xE1\xBA\x9E"},                                  // capital sharp s
        {"\xCE\x9C\xCE\xBF\xCF\x85\xCF\x83\xCE\xB5\xCE\xAF\xCE\xBF", true, "Mouse\xEDo",
         "\xCE\x9C\xCE\xBF\xCF\x85\xCF\x83\xCE\xB5\xCE\xAF"},                              // Greek
        {"\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F", true, "Zhenya", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F"},  // Cyrillic
        {"\xE7\x8E\x8B\xE4\xBC\x9F", true, "w\xE1ng wei", "\xE7\x8E\x8B\xE4\xBC\x9F"},         // Chinese
        {"\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", true, "mhmd", "\xD9\x85\xD8\xAD\xD8\xAF"},         // Arabic
        {"\xD7\xA9\xD7\xA8\xD7\x94", true, "srh", "\xD7\xA9\xD7\xA8\xD7\x94"},                   // Hebrew
        {"\xD4\xB1\xD6\x80\xD5\xA1\xD5\xB4", true, "Aram", "\xD4\xB1\xD6\x80\xD5\xA1\xD5\xB4"},  // Armenian
        // No Latin spelling: a letter is named by its code point, an emoji
        // is left out.
        {"\xEF\xAC\x81" "x \xE1\x8F\xA3\xE1\x8E\xB3 \xF0\x9F\x98\x80!", true, "fix U+13E3U+13B3 !",
         "\xEF\xAC\x81\xE1\x8F\xA3\xE1\x8E\xB3\xF0\x9F\x98\x80"},
        {"J\xC3\xBCrgen M\xFCller \xE2\x82", false, "J\xFCrgen M\xFCller \xE2\x82", "", "\xFC\xE2\x82"},
        {"Caf\xE9 \xC3", false, "Caf\xE9 \xC3", "", "\xE9\xC3"},                               // code-page bytes
        {"\xC0\xAF \xED\xA0\x80", false, "\xC0\xAF \xED\xA0\x80", "", "\xC0\xAF\xED\xA0\x80"},  // overlong, surrogate
        {"plain", false, "plain", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(HoldsUtf8(c.utf8), c.holdsUtf8);
        QString lacking = QStringLiteral("left from before");
        std::string notUtf8 = "left from before";
        EXPECT_EQ(Utf8ToAnsi(c.utf8, &lacking, &notUtf8), c.ansi);
        EXPECT_EQ(lacking, QString::fromUtf8(c.lacking));
        EXPECT_EQ(notUtf8, c.notUtf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

// A letter that ICU spells in Latin comes out in the code page's letters,
// never as a code point: Cyrillic by the BGN/PCGN rules of the alphabet
// the name's letters show, which keep apart what readers need ("Anya" and
// "Yana"), the letters of the spelling that the code page has kept
// ("Šešic" and "Sesic" are two people); what Any-Latin and Latin-ASCII
// leave of Latin letters and of the half rings of Arabic and Syriac
// spellings folded to the nearest letters, a mark that a rule writes and
// the code page lacks left out. A letter that no rule of the name's
// alphabet spells goes by one that has it (the Tatar ө and һ as Kazakh
// ones). No letter is ever dropped: one that no rule spells reads as the
// letter it is a form of, or else by its own code point, never another's,
// and a name that would show no letter at all names those it has.
TEST(CodePage, LettersWithALatinSpellingNeverBecomeCodePoints)
{
    const struct {
        const char* utf8;
        const char* ansi;
        const char* name = "";  // the whole name, when the text is part of it
    } cases[] = {
        {"Жуков", "Zhukov"},
        {"Щукин", "Shchukin"},
        {"Юлия Цой", "Yuliya Tsoy"},
        // The middle dot that tells two letters from one is the code
        // page's, and kept.
        {"Тсой", "T\xB7soy"},
        {"Болотская", "Bolot\xB7skaya"},
        {"Згурський", "Z\xB7hurs'kyy", "Ігор Згурський"},
        {"Журський", "Zhurs'kyy", "Ігор Журський"},
        {"Аня, Яна", "Anya, Yana"},
        {"Елена Ёлкина", "Yelena Y\xEBlkina"},
        // The soft and hard signs as apostrophes, but at a word's end.
        {"Ильич Подъячев Игорь", "Il'ich Pod'yachev Igor"},
        // Each Cyrillic alphabet by its own rules, every letter spelled.
        {"Ірина", "Iryna"},                          // Ukrainian
        {"Кириленко", "Kyrylenko", "Ірина Кириленко"},  // ... as the whole name shows
        {"Кириленко", "Kirilenko"},                  // Russian, alone
        {"Ўладзімір", "Wladzimir"},                  // Belarusian
        {"Љубица Ђорђевић", "Ljubica Dordevic"},     // Serbian
        {"Шешић", "\x8A" "e\x9A" "ic"},                 // ... keeping the letters the code page has
        {"Сесић", "Sesic"},
        {"Жарић", "\x8E" "aric"},
        {"Џон", "D\x9Eon"},
        {"Дзон", "Dzon"},
        {"Ѓорѓи", "Gorgi"},                          // Macedonian
        {"Нұрсұлтан Өтегенов", "Nursultan \xD6tegenov"},  // Kazakh
        {"Жеңісов Үміт", "Zhengisov \xDCmit"},
        {"Әлия", "\xC4liya"},
        {"Алия", "Aliya"},
        {"Өмір", "\xD6mir"},
        {"Омір", "Omir"},
        {"Өлзийбаяр Батүүл", "\xD6lziibayar Bat\xFC\xFCl"},  // Mongolian, by the Kazakh rules
        {"Батуул", "Batuul"},
        {"Гөлнара", "G\xF6lnara", "Гөлнара Җиһангирова"},  // Tatar: ө and һ as Kazakh ones
        {"Җиһангирова", "Zhihan\xB7girova", "Гөлнара Җиһангирова"},
        {"Қодирӣ", "Qodiri"},                        // Tajik
        {"Ҳасан", "Hasan"},                          // Uzbek
        {"Ҷӯраев", "Churayev"},                      // ... ҷ is a form of ч
        {"Ӫ", "\xD6"},                               // a form of the Kazakh ө
        // The half rings of Arabic and Syriac, and a glottal stop, read as
        // an apostrophe between two letters and as nothing at an edge.
        {"علي سعيد", "ly s'yd"},                     // Arabic
        {"Saʿid", "Sa'id"},                          // ... in a Latin spelling
        {"ܐܪܡܝܐ", "rmy"},                            // Syriac
        {"ٽالپر", "talpr"},                          // Sindhi ٽ is a form of ت
        // The marks that a rule writes: folded, or left out.
        {"ښ", "s"},                                  // Pashto: sˌ
        {"ቋ", "qwa"},                                // Ethiopic: qʷā
        {"ٵ", "a"},                                  // Kazakh Arabic: aٴ
        // A letter that a rule leaves unspelled, or spells as a letter
        // that nothing spells, by its own code point.
        {"ٷ", "U+0677"},                             // ۇٴ
        {"ﭕ", "U+FB55"},                             // the form of ٻ
        {"Məmməd Əliyev", "Memmed Eliyev"},          // Azerbaijani
        {"Ɔkyere Ama", "Okyere Ama"},                // Akan
        {"ǃXu ʔa", "!Xu a"},                         // a click, a glottal stop
        // A name never comes out blank.
        {"ع", "U+0639"},
        {"ء", "U+0621"},
        {"Ɂ", "U+0241"},
        {"𠮷田", "U+20BB7 ti\xE1n"},                // no reading for the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8, nullptr, nullptr, c.name), c.ansi);
    }
}

// Names of a roster file in many scripts and alphabets.
constexpr const char* kManyScripts = "\xEF\xBB\xBF"
                                     "王,伟,s01\r\n"
                                     "Өтегенов,Нұрсұлтан,s02\r\n"
                                     "Кириленко,Ірина,s03\r\n"
                                     "محمد,علي,s04\r\n"
                                     "Παπαδόπουλος,Ελένη,s05\r\n";

// A roster's rules are built ahead on a thread of their own, and each of
// ICU's rules only once: a text that comes while the thread builds what it
// needs waits for that build (and whatever the order, every text is
// spelled alike).
TEST(CodePage, RulesBuiltAheadAreBuiltOnceAndServeTextsThatComeDuringTheBuild)
{
    test::TempDir dir;
    test::WriteBytes(dir / "Roster.txt", kManyScripts);
    const std::pair<const char*, const char*> names[] = {
        {"王伟", "w\xE1ng wei"},
        {"Нұрсұлтан", "Nursultan"},
        {"Ірина", "Iryna"},
        {"علي", "ly"},
        {"Ελένη", "El\xE9ne"},
    };
    PrepareLatinSpelling(dir / "Roster.txt");
    std::vector<std::string> spelled(std::size(names));
    std::vector<std::thread> readers;
    for (size_t i = 1; i < std::size(names); ++i)
        readers.emplace_back([&, i] { spelled[i] = Utf8ToAnsi(names[i].first); });
    spelled[0] = Utf8ToAnsi(names[0].first);
    for (auto& reader : readers)
        reader.join();
    WaitForLatinSpelling();
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(spelled[i], names[i].second);
    std::vector<std::string> built = LatinRulesBuilt();
    for (const char* rules : {"Any-Latin", "Han-Latin", "Kazakh-Latin/BGN", "Ukrainian-Latin/BGN", "Arabic-Latin",
                              "Greek-Latin"})
        EXPECT_EQ(std::count(built.begin(), built.end(), rules), 1) << rules;
    std::sort(built.begin(), built.end());
    EXPECT_EQ(std::adjacent_find(built.begin(), built.end()), built.end());
}

// A program that ends while the rules are being built ahead ends at once
// and cleanly (the thread is not waited for), also after a text of its own.
TEST(CodePage, ARunThatEndsWhileRulesAreBuiltAheadEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TempDir dir;
    test::WriteBytes(dir / "Roster.txt", kManyScripts);
    EXPECT_EXIT(
        {
            PrepareLatinSpelling(dir / "Roster.txt");
            Utf8ToAnsi("Ελένη");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Only the scripts a roster holds cost their rules: a roster in the code
// page, or whose letters the code page has, costs none, one in Greek the
// Greek rules only, and one of a Kazakh class the Kazakh rules only, also
// for a name whose letters Ukrainian has too.
TEST(CodePage, ARosterCostsTheRulesOfItsOwnScriptsOnly)
{
    test::TempDir dir;
    test::WriteBytes(dir / "cp1252.txt", "M\xFCller,J\xFCrgen,s01\r\n");
    test::WriteBytes(dir / "ascii-marked.txt", "\xEF\xBB\xBFSmith,Ann,s01\r\n");
    test::WriteBytes(dir / "latin-utf8.txt", "\xEF\xBB\xBFMüller,Jürgen,s01\r\nDvořák,Zoë,s02\r\n");
    test::WriteBytes(dir / "greek.txt", "Παπαδόπουλος,Ελένη,s01\r\n");
    test::WriteBytes(dir / "kazakh.txt", "Бекова,Айгерім,s01\r\nӨтегенов,Нұрсұлтан,s02\r\n");
    const struct {
        const char* file;
        std::vector<std::string> rules;  // built by this file at most
    } cases[] = {
        {"cp1252.txt", {}},
        {"ascii-marked.txt", {}},  // the byte-order mark is no letter
        {"missing.txt", {}},
        {"latin-utf8.txt", {"Any-Latin"}},
        {"greek.txt", {"Any-Latin", "Greek-Latin"}},
        {"kazakh.txt", {"Any-Latin", "Kazakh-Latin/BGN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> before = LatinRulesBuilt();
        PrepareLatinSpelling(dir / c.file);
        WaitForLatinSpelling();
        std::vector<std::string> built = LatinRulesBuilt();
        built.erase(built.begin(), built.begin() + static_cast<std::ptrdiff_t>(before.size()));
        for (const std::string& rules : built)
            EXPECT_NE(std::find(c.rules.begin(), c.rules.end(), rules), c.rules.end()) << rules;
        const std::vector<std::string> now = LatinRulesBuilt();
        for (const std::string& rules : c.rules)
            EXPECT_NE(std::find(now.begin(), now.end(), rules), now.end()) << rules;
    }
}

// File names are UTF-8, composed as roster text is; one an older version
// wrote in the code page's bytes reads in the code page.
TEST(CodePage, FileNamesConvertBetweenUtf8AndTheCodePage)
{
    const struct {
        const char* name;   // as listed
        const char* shown;  // UTF-8
        const char* ansi;   // in the code page
        const char* made;   // the name the code-page text makes
    } cases[] = {
        {"Biologie g\xC3\xA9n\xC3\xA9rale", "Biologie g\xC3\xA9n\xC3\xA9rale", "Biologie g\xE9n\xE9rale",
         "Biologie g\xC3\xA9n\xC3\xA9rale"},
        {"M\xE9" "canique", "M\xC3\xA9" "canique", "M\xE9" "canique", "M\xC3\xA9" "canique"},  // no UTF-8: the code page
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5", "\x80 5", "\xE2\x82\xAC 5"},          // the euro sign
        // The accent apart from its letter (macOS, some archives): composed.
        {"Qui\xCC\x81mica", "Qu\xC3\xAD" "mica", "Qu\xED" "mica", "Qu\xC3\xAD" "mica"},
        {"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie ??", "Chimie ??"},
        {"Art", "Art", "Art", "Art"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameText(c.name), QString::fromUtf8(c.shown));
        EXPECT_EQ(FileNameToAnsi(c.name), c.ansi);
        EXPECT_EQ(AnsiToFileName(c.ansi), c.made);
    }
}

TEST(ScriptedMessageBoxes, RecordsEachBoxAndAnswersAsTold)
{
    ScriptedMessageBoxes boxes;
    MessageBoxes& shown = boxes;  // the defaults live on the interface
    boxes.answers = {MsgResult::No};
    EXPECT_EQ(shown.Show("Quit Quibbo?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
    // Out of answers: the first button.
    EXPECT_EQ(shown.Show("Quit Quibbo?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::Yes);
    EXPECT_EQ(shown.Show("Could not find Quibbo please check USB connection", MsgButtons::RetryCancel),
              MsgResult::Retry);
    EXPECT_EQ(shown.Show("Done"), MsgResult::Ok);
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[0].text, "Quit Quibbo?");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[3].title, "Quibbo");
    EXPECT_EQ(boxes.shown[3].buttons, MsgButtons::Ok);
}

} // namespace
} // namespace quibbo
