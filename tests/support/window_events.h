// Keys as the desktop delivers them to a window: the window's shortcuts see
// a key first, then its focus widget gets it. Sending a QKeyEvent straight to
// a widget skips the shortcuts, so a test of a shortcut uses this instead.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

// The entry point through which Qt's own test library types into a window.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
// And through which it clicks.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace qv {

// Shows w's window and makes it the active one, so that its shortcuts apply.
inline bool ActivateWindowOf(QWidget* w) {
  QWidget* top = w->window();
  top->show();
  top->activateWindow();
  for (int i = 0; i < 20 && QApplication::activeWindow() != top; ++i) QApplication::processEvents();
  return QApplication::activeWindow() == top;
}

// A key pressed and released in the window that holds w.
inline void WindowKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString& text = QString()) {
  QWindow* win = w->window()->windowHandle();
  qt_handleKeyEvent(win, QEvent::KeyPress, key, mods, text);
  qt_handleKeyEvent(win, QEvent::KeyRelease, key, mods, text);
  QApplication::processEvents();
}

// A button pressed and released at a point of w, through its window; the
// clicks are far apart in time, so no two make a double click.
inline void WindowClick(QWidget* w, Qt::MouseButton button, QPoint at) {
  static int time = 0;
  QWidget* top = w->window();
  const QPointF local = w->mapTo(top, at), global = w->mapToGlobal(at);
  qt_handleMouseEvent(top->windowHandle(), local, global, button, button, QEvent::MouseButtonPress,
                      Qt::NoModifier, time += 10000);
  qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                      Qt::NoModifier, time += 10);
  QApplication::processEvents();
}

}  // namespace qv
