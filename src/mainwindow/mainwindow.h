// The main window "Proof" and the application object that owns the shared
// state, the host, the window and the command registry.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/state.h"
#include "platform/commands.h"
#include "platform/memrichbox.h"
#include "mainwindow/maincommands.h"
#include "platform/qt/qtproofview.h"

class QLabel;
class QMenu;
class QPushButton;
class QSocketNotifier;

namespace qv {

class Host;
class InputGate;
class QtHost;
class QtRichBox;


// The main window: menus, toolbar, proof view, status line and insert-line
// label. Every menu item and button runs the command registered under its
// name; the window's own events go to the handlers of maincommands.h.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(AppState& state, ProofWindowState& win, CommandRegistry& commands,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  QtProofView* View() const { return view_; }
  QtRichBox* Status() const { return status_; }
  // The scratch box that rules and commands build text in: never shown, so
  // it is held in memory only, and nothing of it is laid out.
  MemRichBox* WorkArea() { return &workArea_; }
  QMenu* EditMenu() const { return editMenu_; }

  // Runs the command registered under a control's name; beeps when none is.
  void RunCommand(const std::string& name);
  // Runs an event handler; a failure it leaves unhandled is reported.
  void Guarded(const std::function<void()>& handler);
  // Runs an event handler now, or after the handler that runs and the input
  // that waits (InputGate), so that no handler runs inside another.
  void Dispatch(std::function<void()> handler);
  // Runs an event handler from the event loop, after what waits before it.
  void Later(std::function<void()> handler);
  InputGate& Gate() { return *gate_; }
  // The desktop session is ending: a changed proof is offered for saving as
  // at Exit, when MayAsk (the session's leave to ask the user) allows it,
  // over whatever window is up. True when the session is to be asked not to
  // end: the user chose to stay, the save-changes question is up already,
  // or the proof is unsaved and there was no leave to ask. A Yes or No
  // stands for the session's end that follows (its closing of the windows,
  // a termination signal) until the next session's end or the user's next
  // key or mouse press in the program, which tells that the end was
  // cancelled.
  bool KeepSession(const std::function<bool()>& MayAsk);
  // A request from outside to end the program (a termination signal, the
  // session's end closing the window): ends it at once when nothing is
  // unsaved or the session's answer stands; joins the save-changes question
  // when it is up, so that its one answer stands for every request; else
  // asks at once, over whatever window is up.
  void RequestEnd();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolbar(QWidget* central);
  void LayOut();
  void WatchKeys(QWidget* w);
  // The save-changes question for a request to end, asked now over whatever
  // window is up, as a window of its own: no handler runs meanwhile, and the
  // proof is saved as it stands (a rule window that is up has changed
  // nothing yet). True on Yes (saved) or No. On Cancel the window that was
  // up gets back the focus and the state it had.
  bool AskToEnd();

  AppState& S;
  ProofWindowState& W;
  CommandRegistry& commands_;
  QWidget* central_ = nullptr;
  QtProofView* view_ = nullptr;
  QtRichBox* status_ = nullptr;
  MemRichBox workArea_;
  QLabel* insertLineLabel_ = nullptr;
  QMenu* editMenu_ = nullptr;
  std::unique_ptr<InputGate> gate_;
  bool sessionAnswered_ = false;  // the session's question was answered Yes or No
  std::unique_ptr<QObject> pressWatch_;  // ends sessionAnswered_ at the next press
};

// Owns the shared state and the main window for the life of the program.
class Application {
 public:
  // appPath: the program's folder; args: the command line (args[0] the program).
  explicit Application(const std::string& appPath, const std::vector<std::string>& args = {});
  ~Application();
  AppState& State() { return state_; }
  MainWindow& Window() { return *window_; }
  CommandRegistry& Commands() { return commands_; }
  ProofWindowState& WindowState() { return win_; }
  Host& HostRef();

 private:
  AppState state_;
  ProofWindowState win_;
  CommandRegistry commands_;
  std::unique_ptr<QtHost> host_;  // outlives the window, whose last events may still use it
  std::unique_ptr<MainWindow> window_;
  // SIGTERM, SIGHUP and SIGINT reach the event loop through this pair of sockets.
  int signalFds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> signalNotifier_;
  std::vector<int> caught_;  // the signals whose handler is the program's
};

}  // namespace qv
