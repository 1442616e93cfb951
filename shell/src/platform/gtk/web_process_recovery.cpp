#include "platform/gtk/web_process_recovery.hpp"

#include <cstdio>
#include <deque>
#include <utility>
#include <string>

#include "platform/gtk/page_language.hpp"
#include "platform/shell_texts.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr char kKey[] = "dorvel-web-process-recovery";
// The page reads it and tells the user that what was typed and not saved is gone.
constexpr char kRestartMark[] = "#window-restarted";
// A new web process is not started while the last one is still being cleared away, nor in a
// tight loop for one that dies at its start.
constexpr guint kPauseMs = 1000;
// This many deaths within the span end the reloading until the user asks for it.
constexpr std::size_t kDeathsBeforeWaiting = 3;
constexpr gint64 kSpanUs = 60 * G_USEC_PER_SEC;
enum Response { kTryAgain = 1 };

class Recovery {
 public:
  Recovery(WebKitWebView* view, std::string uri) : view_(view), uri_(std::move(uri)) {}
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;
  ~Recovery() {
    if (timer_) g_source_remove(timer_);
  }

  void web_process_ended(const char* why) {
    const gint64 now = g_get_monotonic_time();
    deaths_.push_back(now);
    while (now - deaths_.front() > kSpanUs) deaths_.pop_front();
    if (deaths_.size() >= kDeathsBeforeWaiting) {
      std::fprintf(stderr, "dorvel: the web process of the window ended (%s), %zu times within %lld s; "
                   "waiting for the user to try again\n", why, deaths_.size(), static_cast<long long>(kSpanUs / G_USEC_PER_SEC));
      std::fflush(stderr);
      offer_to_try_again();
      return;
    }
    std::fprintf(stderr, "dorvel: the web process of the window ended (%s); loading %s again\n", why, uri_.c_str());
    std::fflush(stderr);
    if (!timer_) timer_ = g_timeout_add(kPauseMs, on_paused, this);
  }

 private:
  static gboolean on_paused(gpointer data) {
    auto* self = static_cast<Recovery*>(data);
    self->timer_ = 0;
    self->reload();
    return G_SOURCE_REMOVE;
  }

  void reload() { webkit_web_view_load_uri(view_, (uri_ + kRestartMark).c_str()); }

  // A bar over the window's last frame, in the overlay the view lies in.
  void offer_to_try_again() {
    GtkWidget* overlay = gtk_widget_get_parent(GTK_WIDGET(view_));
    if (bar_ || !overlay || !GTK_IS_OVERLAY(overlay)) return;
    const auto& texts = platform::shell_texts(page_language(view_));
    bar_ = gtk_info_bar_new();
    gtk_info_bar_set_message_type(GTK_INFO_BAR(bar_), GTK_MESSAGE_ERROR);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar_))),
                      gtk_label_new(std::string(texts.window_keeps_stopping).c_str()));
    GtkWidget* again = gtk_info_bar_add_button(GTK_INFO_BAR(bar_), std::string(texts.try_again).c_str(), kTryAgain);
    gtk_widget_set_valign(bar_, GTK_ALIGN_END);
    gtk_widget_set_halign(bar_, GTK_ALIGN_CENTER);
    g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), bar_);
    gtk_widget_show_all(bar_);
    gtk_widget_grab_focus(again);
  }

  static void on_response(GtkInfoBar*, gint response, gpointer data) {
    auto* self = static_cast<Recovery*>(data);
    if (response != kTryAgain) return;
    gtk_widget_destroy(self->bar_);
    self->bar_ = nullptr;
    self->deaths_.clear();
    self->reload();
  }

  WebKitWebView* view_;
  std::string uri_;
  std::deque<gint64> deaths_;  // monotonic times within the span, oldest first
  guint timer_ = 0;
  GtkWidget* bar_ = nullptr;
};

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  // The shell ended it itself: that is no crash to recover from.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it exceeded its memory limit" : "it crashed";
  static_cast<Recovery*>(g_object_get_data(G_OBJECT(view), kKey))->web_process_ended(why);
}

}  // namespace

void reload_when_web_process_ends(WebKitWebView* view, const std::string& uri) {
  g_object_set_data_full(G_OBJECT(view), kKey, new Recovery(view, uri), [](gpointer p) { delete static_cast<Recovery*>(p); });
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

}  // namespace dorvel::platform::gtk
