#pragma once

#include <QIcon>

#include <functional>

namespace aw::app {

// An icon whose pictures are made when it is first drawn or measured.
// Commands that are only in menus never decode their pictures during the
// start-up: a style's fallback icon reads several PNG files when made.
QIcon LazyIcon(std::function<QIcon()> make);

} // namespace aw::app
