#pragma once
// A notice over the bottom of the page, for a few seconds, that names the file a download wrote
// and offers to open it or show it in its folder; or says that the download failed.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "platform/download_failure.hpp"
#include "platform/launcher.hpp"

namespace dorvel::platform::gtk {

class DownloadNotice {
 public:
  // Lays a notice over `view` and answers the widget that takes the view's place in the window.
  // The notice speaks the page's language; it lives as long as the view.
  static GtkWidget* lay_over(WebKitWebView* view, Launcher& launcher);
  // The notice laid over `view`, or null.
  static DownloadNotice* of(WebKitWebView* view);

  void show_saved(const std::filesystem::path& file);
  // Names the reason below the name where it is known.
  void show_failed(const std::string& name, platform::DownloadFailure failure);

 private:
  DownloadNotice(WebKitWebView* view, Launcher& launcher);
  ~DownloadNotice();
  void show(GtkMessageType type, const std::string& text, bool offer_actions);
  void hide();
  // The keyboard's focus or the pointer is in the notice.
  bool in_use() const;
  // Opens `target` with its default application; says so in the notice when none would.
  void open(const std::filesystem::path& target);
  void show_in_folder();
  static void on_response(GtkInfoBar* bar, gint response, gpointer self);
  static gboolean on_timeout(gpointer self);
  static void on_revealed(GObject* revealer, GParamSpec*, gpointer self);
  static void on_shown_in_folder(GObject* bus, GAsyncResult* result, gpointer self);

  WebKitWebView* view_;
  Launcher& launcher_;
  std::filesystem::path file_;
  GtkWidget* revealer_;
  GtkWidget* bar_;
  GtkWidget* label_;
  GtkWidget* open_;
  GtkWidget* show_;
  GCancellable* pending_;  // the file manager's answer, which must not outlive the notice
  guint timer_ = 0;
};

}  // namespace dorvel::platform::gtk
