/*
 * Sets up GTK and WebKit for the shell and runs their main loop. The constructor checks for fonts
 * and picks the renderer before GTK starts. It then registers the application and sets up the
 * default web context's scheme handler, socket transport, downloads and optional automation, all
 * shared by every window. Each create_window call gives its window its own content manager, a
 * labelled web view and a GTK window, and counts it as open. Destroying the last open window quits
 * the loop. After that, run gives up the bus name and stops the sockets.
 */
#include "platform/gtk/gtk_window_system.hpp"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/gtk/app_actions.hpp"
#include "platform/gtk/close_guard.hpp"
#include "platform/gtk/context_menu.hpp"
#include "platform/gtk/focus_round.hpp"
#include "platform/gtk/download_dir.hpp"
#include "platform/gtk/download_notice.hpp"
#include "platform/gtk/gtk_application.hpp"
#include "platform/gtk/launch_abort_restart.hpp"
#include "platform/gtk/navigation_policy.hpp"
#include "platform/gtk/drawing_policy.hpp"
#include "platform/gtk/font_check.hpp"
#include "platform/gtk/random_hex.hpp"
#include "platform/gtk/downloads.hpp"
#include "platform/gtk/page_language.hpp"
#include "platform/gtk/script_dialogs.hpp"
#include "platform/gtk/unsaved_work.hpp"
#include "platform/gtk/web_process_recovery.hpp"

namespace dorvel::platform::gtk {

namespace {

// Top frame of pages on the application origin only, before the page's own scripts.
void add_token_script(WebKitUserContentManager* manager, const std::string& token) {
  // Because the property is non-writable, non-configurable and non-enumerable, the page's scripts
  // cannot replace it, delete it or list it.
  const std::string source =
      "Object.defineProperty(window,'__dorvelIpc',{value:Object.freeze({token:'" + token +
      "'}),writable:false,configurable:false,enumerable:false});";
  const std::string pattern = std::string(context::kAppOrigin) + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Beside the executable, so that an update brings the link of its own version.
std::string web_process_link_dir() {
  std::error_code ec;
  return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "web-process").string();
}

// The icon theme's, once installed; the compiled-in one where the theme has none.
void set_icon(GtkWindow* window, const context::WindowIcon& icon) {
  const std::string name(context::kIdentifier);
  // A theme icon named after the identifier wins over the pixels built into the program.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) {
    gtk_window_set_icon_name(window, name.c_str());
    return;
  }
  if (!icon.rgba) return;
  // Wraps icon.rgba without copying it and with no free function, so those pixels must stay alive
  // while the window may use them. Rows are width*4 bytes: a 64-pixel-wide icon has 256-byte rows.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                               icon.height, icon.width * 4, nullptr, nullptr);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

}  // namespace

GtkWindowSystem::GtkWindowSystem(std::optional<context::PackageInfo> automation)
    : sink_(std::make_shared<WebViewChannelSink>(main_)), token_(random_hex(32)) {
  // Both checks run before gtk_init_check: a start without fonts fails with a message, and the
  // renderer choice must already be in the environment that GTK and WebKit read.
  if (!fonts_installed()) throw std::runtime_error("no fonts are installed: the window could show no text");
  choose_renderer();
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
  app_ = process_application(context::kIdentifier);
  if (!app_) throw std::runtime_error("cannot register the application");
  add_app_actions(app_);
  // This must run before WebKit launches any process, so it comes before the context is given its
  // scheme, sockets and downloads.
  restart_on_launch_abort(app_);
  WebKitWebContext* web = webkit_web_context_get_default();
  scheme_ = std::make_unique<SchemeHandler>(token_, main_);
  scheme_->register_on(web);
  sockets_ = std::make_unique<SocketTransport>(token_);
  sockets_->offer_to(web, web_process_link_dir());
  save_downloads_to_download_dir(web);
  if (automation) automation_ = std::make_unique<Automation>(web, std::move(*automation));
}

std::filesystem::path GtkWindowSystem::download_dir() { return user_download_dir(); }

void GtkWindowSystem::create_window(const context::WindowConfig& config,
                                    const context::AppContext& app, bridge::Router& router) {
  // Every window created retargets the shared scheme handler and sockets to this call's assets and
  // router.
  scheme_->set_targets(*app.assets, router);
  sockets_->serve(router);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  add_token_script(manager, token_);
  scripts_.attach(manager);
  // Only the window labelled "main" is driven, and only when automation was set up.
  const bool driven = automation_ && config.label == "main";
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_context_get_default(), "user-content-manager",
      manager, "is-controlled-by-automation", static_cast<gboolean>(driven), nullptr));
  // The view holds its own reference to the manager, so the pointer stays valid for the calls
  // below and for detach when the window is destroyed.
  g_object_unref(manager);
  g_object_set_data_full(G_OBJECT(view), "dorvel-label", g_strdup(config.label.c_str()), g_free);
  sockets_->track(view, config.label);
  keep_on_application_origin(view, launcher_);
  keep_only_editing_menu_items(view);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(settings, config.javascript);
  choose_drawing(settings, manager);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  set_icon(GTK_WINDOW(window), app.icon);
  gtk_application_add_window(app_, GTK_WINDOW(window));
  hear_page_language(manager, view);
  hear_unsaved_work(manager, view);
  // The window's only child is the overlay that DownloadNotice builds around the view.
  gtk_container_add(GTK_CONTAINER(window), DownloadNotice::lay_over(view, launcher_));
  close_through_page(GTK_WINDOW(window), view);
  pass_focus_round(GTK_WINDOW(window), view);
  show_script_dialogs_modally(view, GTK_WINDOW(window));
  g_object_set_data(G_OBJECT(window), "dorvel-manager", manager);
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), this);
  if (config.label == "main") sink_->set_view(view);
  if (driven) automation_->set_view(view);
  ++open_windows_;

  // A config.url of "index.html" gives the application origin followed by "/index.html". The
  // reload hook is set up before the first load.
  const std::string uri = std::string(context::kAppOrigin) + "/" + config.url;
  reload_when_web_process_ends(view, uri);
  webkit_web_view_load_uri(view, uri.c_str());
  // An invisible window is still created and loaded; it is simply never shown.
  if (config.visible) gtk_widget_show_all(window);
}

void GtkWindowSystem::on_window_destroyed(GtkWidget* window, gpointer data) {
  auto* self = static_cast<GtkWindowSystem*>(data);
  self->scripts_.detach(static_cast<WebKitUserContentManager*>(g_object_get_data(G_OBJECT(window), "dorvel-manager")));
  self->sink_->set_view(nullptr);
  if (self->automation_) self->automation_->set_view(nullptr);
  // Each destroyed window clears the sink's and automation's view. Only the last open window ends
  // the loop, with code 0.
  if (--self->open_windows_ == 0) self->quit(0);
}

int GtkWindowSystem::run(std::function<void()> ready) {
  // Posted before gtk_main starts, so ready runs on the first turn of the loop.
  main_.post(std::move(ready));
  gtk_main();
  // What is left to end may take seconds (the last usage events); a start meanwhile is a new one.
  release_application_name(app_);
  // The router goes after this; no call may reach it from a socket then.
  sockets_->stop();
  // The value set by quit, or 0 when the loop ended some other way.
  return exit_code_;
}

void GtkWindowSystem::quit(int code) {
  exit_code_ = code;
  gtk_main_quit();
}

}  // namespace dorvel::platform::gtk

namespace dorvel::windowing {

// Builds the window system without automation.
std::unique_ptr<WindowSystem> make_window_system() {
  return std::make_unique<platform::gtk::GtkWindowSystem>();
}

// Hands over the context's package, which turns on WebDriver automation for the window labelled
// "main".
std::unique_ptr<WindowSystem> make_automation_window_system(const context::AppContext& context) {
  return std::make_unique<platform::gtk::GtkWindowSystem>(context.package);
}

}  // namespace dorvel::windowing
