#include "app/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <optional>
#include <utility>

namespace aw::app {
namespace {

class TLazyIconEngine final : public QIconEngine
{
public:
  explicit TLazyIconEngine(std::function<QIcon()> make) : v_make(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
  {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
  {
    return Icon().availableSizes(mode, state);
  }
  QString iconName() override { return Icon().name(); }
  // Asked when the icon is set on a command; answered without making the
  // pictures (the style always has a fallback).
  bool isNull() override { return v_icon ? v_icon->isNull() : false; }
  QString key() const override { return QStringLiteral("TLazyIconEngine"); }
  QIconEngine* clone() const override { return new TLazyIconEngine(*this); }

private:
  const QIcon& Icon()
  {
    if (!v_icon)
      v_icon = v_make();
    return *v_icon;
  }

  std::function<QIcon()> v_make;
  std::optional<QIcon> v_icon;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make)
{
  return QIcon(new TLazyIconEngine(std::move(make)));
}

} // namespace aw::app
