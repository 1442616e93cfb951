#pragma once
// The GTK and WebKit windowing layer: the main loop, the windows and their web views.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/automation.hpp"
#include "platform/gtk/gio_launcher.hpp"
#include "platform/gtk/gtk_main_thread.hpp"
#include "platform/gtk/scheme_handler.hpp"
#include "platform/gtk/socket_transport.hpp"
#include "platform/gtk/user_scripts.hpp"
#include "platform/gtk/web_view_channel_sink.hpp"
#include "windowing/window_system.hpp"

namespace dorvel::platform::gtk {

class GtkWindowSystem final : public windowing::WindowSystem {
 public:
  // Throws when there is no display to open. Given the package, a WebDriver client may drive
  // the window `main`.
  explicit GtkWindowSystem(std::optional<context::PackageInfo> automation = std::nullopt);

  MainThread& main_thread() override { return main_; }
  Launcher& launcher() override { return launcher_; }
  PageScripts& page_scripts() override { return scripts_; }
  std::shared_ptr<bridge::ChannelSink> channel_sink() override { return sink_; }
  std::filesystem::path download_dir() override;
  void create_window(const context::WindowConfig& window, const context::AppContext& context,
                     bridge::Router& router) override;
  int run(std::function<void()> ready) override;
  void quit(int code) override;

 private:
  static void on_window_destroyed(GtkWidget* window, gpointer self);

  GtkApplication* app_ = nullptr;
  GtkMainThread main_;
  GioLauncher launcher_;
  UserScripts scripts_;
  std::shared_ptr<WebViewChannelSink> sink_;
  std::string token_;
  std::unique_ptr<SchemeHandler> scheme_;
  std::unique_ptr<SocketTransport> sockets_;
  std::unique_ptr<Automation> automation_;
  int open_windows_ = 0;
  int exit_code_ = 0;
};

}  // namespace dorvel::platform::gtk
