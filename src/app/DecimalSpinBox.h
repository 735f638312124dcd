#pragma once
// A spin box for a plain number (hours, weeks, a share) that writes the user's
// decimal separator as every other number of the window does, whatever Qt's
// locale says, and reads "." and "," alike.

#include <QDoubleSpinBox>

namespace aw::app {

class TDecimalSpinBox : public QDoubleSpinBox
{
public:
  using QDoubleSpinBox::QDoubleSpinBox;

  QString textFromValue(double value) const override;
  double valueFromText(const QString& szText) const override;
  QValidator::State validate(QString& szText, int& nPos) const override;

private:
  // The number of a text as typed, without the prefix and suffix.
  QString NumberPart(const QString& szText) const;
};

} // namespace aw::app
