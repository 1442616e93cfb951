// Test helper for the real-window tests, standing in for the window manager Xvfb lacks.
//
//   x_window wait <title> <timeout-ms>   waits until a mapped top-level window has the title,
//                                        then prints its geometry as WxH+X+Y
//   x_window close <title>               asks it to close with WM_DELETE_WINDOW
//   x_window wait-dialog <title> <ms>    waits for a window transient for the titled one (a
//                                        modal dialog) and prints its id
//   x_window close-id <id>               asks the window with that id to close
//   x_window menus                       prints the geometry WxH+X+Y of each mapped popup menu
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Windows come and go while the application starts; one gone before we ask is no failure.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

template <typename Match>
std::optional<Window> find_mapped(Display* display, Match match) {
  Window root_return, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count))
    return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && match(children[i]))
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

std::optional<Window> find_window(Display* display, const std::string& title) {
  return find_mapped(display, [&](Window w) {
    char* name = nullptr;
    if (!XFetchName(display, w, &name) || !name) return false;
    bool same = title == name;
    XFree(name);
    return same;
  });
}

std::optional<Window> find_dialog(Display* display, const std::string& title) {
  auto owner = find_window(display, title);
  if (!owner) return std::nullopt;
  return find_mapped(display, [&](Window w) {
    Window parent = 0;
    return XGetTransientForHint(display, w, &parent) && parent == *owner;
  });
}

// The toolkit marks the window of a popped-up menu with the popup-menu window type.
bool is_popup_menu(Display* display, Window window) {
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom menu = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actual, &format, &count, &after, &data) !=
          Success ||
      !data)
    return false;
  bool found = false;
  for (unsigned long i = 0; i < count && format == 32; ++i) found = found || reinterpret_cast<Atom*>(data)[i] == menu;
  XFree(data);
  return found;
}

int print_menus(Display* display) {
  Window root_return, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return 1;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
        is_popup_menu(display, children[i]))
      std::printf("%dx%d+%d+%d\n", a.width, a.height, a.x, a.y);
  }
  if (children) XFree(children);
  return 0;
}

// Waits for X events (a window mapped or renamed) until the deadline; false on timeout.
bool wait_for_event(Display* display, std::chrono::steady_clock::time_point deadline) {
  while (!XPending(display)) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    int fd = ConnectionNumber(display);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
    select(fd + 1, &set, nullptr, nullptr, &tv);
  }
  XEvent event;
  XNextEvent(display, &event);
  if (event.type == CreateNotify)
    XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
  return true;
}

template <typename Find>
std::optional<Window> wait_until_found(Display* display, long timeout_ms, Find find) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Select before looking, so a window mapped in between still sends its event.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  while (true) {
    if (auto window = find()) return window;
    if (!wait_for_event(display, deadline)) return std::nullopt;
  }
}

int wait_for(Display* display, const std::string& title, long timeout_ms) {
  auto window = wait_until_found(display, timeout_ms, [&] { return find_window(display, title); });
  if (!window) {
    std::fprintf(stderr, "x_window: no window titled \"%s\" within %ld ms\n", title.c_str(), timeout_ms);
    return 1;
  }
  XWindowAttributes a;
  XGetWindowAttributes(display, *window, &a);
  std::printf("%dx%d+%d+%d\n", a.width, a.height, a.x, a.y);
  return 0;
}

int wait_for_dialog(Display* display, const std::string& title, long timeout_ms) {
  auto dialog = wait_until_found(display, timeout_ms, [&] { return find_dialog(display, title); });
  if (!dialog) {
    std::fprintf(stderr, "x_window: no dialog over \"%s\" within %ld ms\n", title.c_str(), timeout_ms);
    return 1;
  }
  std::printf("0x%lx\n", *dialog);
  return 0;
}

int send_delete(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

int close_window(Display* display, const std::string& title) {
  auto window = find_window(display, title);
  if (!window) {
    std::fprintf(stderr, "x_window: no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  return send_delete(display, *window);
}

// A server that is resetting after its last client left refuses connections for a moment.
Display* open_display() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Display* display = XOpenDisplay(nullptr);
  while (!display && std::chrono::steady_clock::now() < deadline) {
    timeval pause{0, 100000};
    select(0, nullptr, nullptr, nullptr, &pause);
    display = XOpenDisplay(nullptr);
  }
  return display;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const bool waits = command == "wait" || command == "wait-dialog";
  if (argc != (waits ? 4 : command == "menus" ? 2 : 3)) {
    std::fprintf(stderr,
                 "usage: x_window wait|wait-dialog <title> <timeout-ms> | close <title> | close-id <id> | menus\n");
    return 2;
  }
  Display* display = open_display();
  if (!display) {
    std::fprintf(stderr, "x_window: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  int code = command == "wait"          ? wait_for(display, argv[2], std::atol(argv[3]))
             : command == "wait-dialog" ? wait_for_dialog(display, argv[2], std::atol(argv[3]))
             : command == "close"       ? close_window(display, argv[2])
             : command == "close-id"    ? send_delete(display, std::strtoul(argv[2], nullptr, 0))
             : command == "menus"       ? print_menus(display)
                                        : 2;
  XCloseDisplay(display);
  return code;
}
