#include "app/DecimalSpinBox.h"

#include "air/NumberFormat.h"
#include "air/SI_Units.h"

namespace aw::app {

QString TDecimalSpinBox::textFromValue(double value) const
{
  return QString::fromStdString(Number2FmtStr(value, 1, decimals(), TU_Form::GetDecimalSeparator()));
}

QString TDecimalSpinBox::NumberPart(const QString& szText) const
{
  QString number = szText;
  if (!prefix().isEmpty() && number.startsWith(prefix()))
    number.remove(0, prefix().size());
  if (!suffix().isEmpty() && number.endsWith(suffix()))
    number.chop(suffix().size());
  return number.trimmed();
}

double TDecimalSpinBox::valueFromText(const QString& szText) const
{
  return ParseNumber(NumberPart(szText).toStdString()).value_or(value());
}

QValidator::State TDecimalSpinBox::validate(QString& szText, int& /*nPos*/) const
{
  const QString number = NumberPart(szText);
  // On the way to a number: empty, a sign or a separator alone.
  if (number.isEmpty() || number == QStringLiteral("-") || number == QStringLiteral(".") ||
      number == QStringLiteral(","))
    return QValidator::Intermediate;
  const std::optional<double> value = ParseNumber(number.toStdString());
  if (!value)
    return QValidator::Invalid;
  return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace aw::app
