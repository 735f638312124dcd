// The Annual Energy page writes its numbers with the user's decimal separator,
// as the other pages do, and its fields take "." and "," alike.

#include "app/DlgSelect.h"
#include "app/EnergyPage.h"

#include "RecordingPrompts.h"
#include "TestApplication.h"
#include "air/SI_Units.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace aw::app {
namespace {

class EnergyPageNumbersTest : public ::testing::Test
{
protected:
  EnergyPageNumbersTest()
  {
    v_window.RunStartup();
    auto* pages = v_window.findChild<QTabWidget*>(QStringLiteral("Ctl_Pages"));
    pages->setCurrentWidget(v_window.findChild<QWidget*>(QStringLiteral("Tab_Energy")));
  }
  ~EnergyPageNumbersTest() override { TU_Form::SetDecimalSeparator('.'); }

  QDoubleSpinBox* Field(const char* szName)
  {
    return v_window.EnergyPage()->findChild<QDoubleSpinBox*>(QString::fromLatin1(szName));
  }
  static void Type(QDoubleSpinBox* field, const char* szText)
  {
    field->findChild<QLineEdit*>()->setText(QString::fromLatin1(szText));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
  }
  QString Totals() const
  {
    return v_window.EnergyPage()->findChild<QLabel*>(QStringLiteral("Lbl_EnergyTotals"))->text();
  }

  QApplication& v_application = test::TestApplication();
  test::RecordingPrompts v_prompts;
  ScopedUserPrompts v_scoped{v_prompts};
  TDlgSelect v_window;
};

TEST_F(EnergyPageNumbersTest, FieldsAndTotalsCarryTheUsersSeparator)
{
  const struct
  {
    char separator;
    const char *typed, *shown;
  } cases[] = {{'.', "7.5", "7.5"}, {'.', "7,5", "7.5"}, {',', "7,5", "7,5"}, {',', "7.5", "7,5"}};
  const QRegularExpression pointNumber(QStringLiteral("\\d\\.\\d")), commaNumber(QStringLiteral("\\d,\\d"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed);
    TU_Form::SetDecimalSeparator(c.separator);
    for (const char* name : {"Txt_HoursPerDay", "Txt_HolidayWeeks"}) {
      QDoubleSpinBox* field = Field(name);
      ASSERT_NE(field, nullptr) << name;
      field->setValue(1);
      Type(field, c.typed);
      EXPECT_DOUBLE_EQ(field->value(), 7.5) << name;
      EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << name;
    }
    // The totals hold costs in two decimals: each with the separator in effect.
    const QString totals = Totals();
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.contains(commaNumber), c.separator == ',') << totals.toStdString();
    EXPECT_EQ(totals.contains(pointNumber), c.separator == '.') << totals.toStdString();
  }
}

} // namespace
} // namespace aw::app
