#pragma once
// The command bar's own flat button: an outline (a rounded rectangle unless
// told otherwise), an optional status circle at its left end and a one-line
// caption. Every press, move and release on its whole area becomes one of
// its events. Properties are also reachable by name through QObject's
// property system ("Text", "FontSize", ...), as callers that only know a
// control's name set them.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace quibbo {

class CustomButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 ABSBackColor READ ABSBackColor WRITE SetABSBackColor)
    Q_PROPERTY(quint32 TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(float FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool ShowCircle READ ShowCircle WRITE SetShowCircle)
    Q_PROPERTY(int Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int TextAlign READ TextAlign WRITE SetTextAlign)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(bool ShowDisabled READ ShowDisabled WRITE SetShowDisabled)

public:
    // Outline shape codes.
    enum ShapeCode { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    // Caption alignment.
    enum Align { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
    // Mouse buttons and shift keys as the events report them.
    enum { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    explicit CustomButton(QWidget* parent = nullptr, const QString& objectName = QString());

    // Colours are &HBBGGRR numbers.
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t c);
    std::uint32_t ABSBackColor() const { return absBackColor_; }
    void SetABSBackColor(std::uint32_t c);
    // Reads 0 always; any value written makes the circle and caption black.
    std::uint32_t TextColor() const { return 0; }
    void SetTextColor(std::uint32_t ignored);
    std::uint32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(std::uint32_t c);
    QString Text() const { return caption_; }
    void SetText(const QString& text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float points);
    bool ShowCircle() const { return showCircle_; }
    void SetShowCircle(bool show);
    // A disabled button raises no events. It looks the same unless it is to
    // show it (ShowDisabled): its caption, circle and outline then go grey,
    // so that a button that cannot act does not look as if it could.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    bool ShowDisabled() const { return showDisabled_; }
    void SetShowDisabled(bool show);
    int Shape() const { return shape_; }
    void SetShape(int code);
    int TextAlign() const { return align_; }
    void SetTextAlign(int align);
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name);

    // Places the button by twips of its parent.
    void SetTwipsGeometry(double left, double top, double width, double height);

    // What the last layout pass (and the setters since) left, in twips of
    // the button, for drawing and for tests.
    struct Parts {
        QRectF outline;
        QRectF circle;
        QRectF caption;
        QRectF region;
        bool circleVisible = true;
        QColor background;
        QColor outlineFill;
        QColor outlineBorder;
        QColor circleBorder;
        QColor circleFill;
        QColor captionColor;
    };
    const Parts& parts() const { return parts_; }
    // The caption as drawn: the font's glyph for a symbol font's character.
    QString DisplayedText() const;
    QFont CaptionFont() const { return captionFont_; }
    // The caption's font as drawn: the caption font, made smaller when the
    // caption's glyphs would not keep clear of its place's ends otherwise.
    QFont DrawnCaptionFont() const;

    // The layout pass; also run when the button is resized.
    void LayoutPass();

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void UpdateFont();
    double CaptionHeightTwips() const;

    std::uint32_t backColor_ = 0xFFFFFF;
    std::uint32_t circleColor_ = 0x55CC55;
    std::uint32_t borderColor_ = 0xC8C8C8;
    std::uint32_t absBackColor_ = 0xFFFFFF;
    bool showCircle_ = true;
    bool showDisabled_ = false;
    float fontSize_ = 8.25f;
    QString fontName_;

    QString caption_ = QStringLiteral("Label1");
    std::int16_t shape_ = RoundedRectangle;
    std::int16_t align_ = AlignLeft;
    QFont captionFont_;
    Parts parts_;
};

// The button number of a mouse button as the controls' events give it.
int VbButton(Qt::MouseButton button);

} // namespace quibbo
