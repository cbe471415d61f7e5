// The widgets of the controls that need more than the plain Qt widget of
// their kind. The main window picks one by the control (its name, or for the
// list boxes their kind) and passes its own App.
#pragma once

class QWidget;
namespace app {
class App;
}
namespace plat {
struct Control;
struct KeyInput;
struct KeyCodes;
}

namespace app {
class MainWindow;
}

namespace views {

// A widget that paints its control from the model: the main window hands it
// the control at each sync.
class ModelView {
 public:
  virtual ~ModelView() = default;
  virtual void refresh(const plat::Control& c) = 0;
};

// The picture boxes of the score pages (the pane Picture4, the page view
// Picture2, the note-read box Picture3): each a views::PictureBoxView.
void registerPictureBoxes(app::MainWindow& window);

// Fg2(index): the grid widget over the App's grid model of that index.
QWidget* gridView(app::App& app, int index, QWidget* parent);
// txtEdit: the cell editor, a line edit whose keys go to the grid's editor.
QWidget* cellEditorView(app::App& app, QWidget* parent);
// txtPalm: the correction box of the Notepad import, whose keys go to its
// key handlers.
QWidget* txtPalmView(app::App& app, QWidget* parent);
// A list box: the model's selection follows the user, and a change of the
// selection raises the control's click; lstFct and lstBloc also take keys.
QWidget* listBoxView(app::App& app, const plat::Control& c, QWidget* parent);

// A key as the control that has the focus receives it. With the window's key
// preview on, the window's own handlers (key-down and key-press, or key-up)
// see it first and may set a code to 0, which keeps that part of the key from
// the control; on the computer-keyboard screens the main keyboard's "+" and
// "-" come by the character they type. `vu` is set when the window's handlers
// ran (the window then needs refreshing).
plat::KeyCodes toucheApresApercu(app::App& app, const plat::KeyInput& in, bool* vu = nullptr);

// The keys pressed or let go outside `fenetre` (in a message box or another
// dialog the program opened while a key was down), which no control of the
// window reads: such a key's press in the window is forgotten, and the
// release of Q ends the score pane's Ctrl+Q mode wherever the focus is.
// Watches the application's keys for as long as `fenetre` lives.
void suivreRelachesHorsFenetre(app::App& app, QWidget& fenetre);

}  // namespace views
