#include "TestApplication.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace aw::app {
namespace {

// A unit name from a damaged or crafted catalogue: shown as it stands, its
// markup neither rendered nor its image loaded.
TEST(PlainTextLabels, EveryLabelShowsItsTextAsItStands)
{
  test::TestApplication();
  QLabel label(QStringLiteral("<b>Brisa</b><img src=\"/etc/hostname\">"));
  label.ensurePolished();
  EXPECT_EQ(label.textFormat(), Qt::PlainText);

  QMessageBox box;
  box.setText(QStringLiteral("<img src=\"/etc/hostname\">"));
  box.ensurePolished();
  for (QLabel* inner : box.findChildren<QLabel*>()) {
    inner->ensurePolished();
    EXPECT_EQ(inner->textFormat(), Qt::PlainText);
  }
}

} // namespace
} // namespace aw::app
