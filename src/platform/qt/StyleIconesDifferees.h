// The program's style: the style Qt would use, except that the icon of the
// menu bar's overflow button is read only when it is first drawn. Every menu
// bar makes that button (hidden until the menus no longer fit) and asks the
// style for its icon at once; reading it loads Qt's picture-format plugins,
// work the first screen does not need.
#pragma once
#include <QProxyStyle>

namespace plat {

class StyleIconesDifferees : public QProxyStyle {
 public:
  // `base`: the key of the style wrapped (QApplication::style()->name() for
  // the style Qt chose, the command line's or the environment's included).
  explicit StyleIconesDifferees(const QString& base);

  QIcon standardIcon(StandardPixmap icone, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

  // The icons given so far that have not yet been read.
  static int iconesEnAttente();
};

// Makes it the application's style, around the style Qt chose: once the
// QApplication exists, before the first widget (main.cpp, and the tests'
// application as the program's).
void installerStyleProgramme();

}  // namespace plat
