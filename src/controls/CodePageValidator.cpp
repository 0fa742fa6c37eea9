#include "controls/CodePageValidator.h"

#include "platform/CodePage.h"

#include <QComboBox>
#include <QLineEdit>

namespace quibbo {

CodePageValidator::CodePageValidator(QObject* parent, std::function<bool(const QString&)> storable)
    : QValidator(parent), storable_(std::move(storable))
{
}

QValidator::State CodePageValidator::validate(QString& input, int&) const
{
    if (!OutsideCodePage(input).isEmpty())
        return Invalid;
    return (!storable_ || storable_(input)) ? Acceptable : Invalid;
}

void KeepToCodePage(QLineEdit& box) { box.setValidator(new CodePageValidator(&box)); }

void KeepToCodePage(QComboBox& box) { box.setValidator(new CodePageValidator(&box)); }

} // namespace quibbo
