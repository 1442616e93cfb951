/*
 * Keeps a notice in a revealer laid over a web view, attached to the view's object data so it is
 * deleted with the view. show_saved and show_failed fill in texts in the page's language, reveal
 * the bar and restart a timer, which hides the bar unless keyboard focus or the pointer is inside
 * it. Once the slide-out ends, on_revealed hides the revealer. The bar's buttons lead through
 * on_response to the launcher, or to a file manager call over D-Bus whose reply `pending_` cancels
 * when the notice dies.
 */
#include "platform/gtk/download_notice.hpp"

#include <exception>

#include "platform/shell_texts.hpp"
#include "platform/gtk/page_language.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr const char* kKey = "dorvel-download-notice";
constexpr guint kShownSeconds = 8;
// Positive, so they never clash with GTK's built-in responses, which are negative, such as the
// close button's.
enum Response { kOpen = 1, kShowInFolder = 2 };

// Empty when GLib cannot make a URI of the path.
std::string file_uri(const std::filesystem::path& file) {
  char* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::string text = uri ? uri : "";
  g_free(uri);
  return text;
}

}  // namespace

DownloadNotice::DownloadNotice(WebKitWebView* view, Launcher& launcher)
    : view_(view), launcher_(launcher), pending_(g_cancellable_new()) {
  bar_ = gtk_info_bar_new();
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar_), TRUE);
  label_ = gtk_label_new(nullptr);
  gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_max_width_chars(GTK_LABEL(label_), 48);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar_))), label_);
  // Labels are set on each show_saved, since the page's language can change between downloads.
  open_ = gtk_info_bar_add_button(GTK_INFO_BAR(bar_), "", kOpen);
  show_ = gtk_info_bar_add_button(GTK_INFO_BAR(bar_), "", kShowInFolder);
  g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);

  revealer_ = gtk_revealer_new();
  gtk_revealer_set_transition_type(GTK_REVEALER(revealer_), GTK_REVEALER_TRANSITION_TYPE_SLIDE_UP);
  gtk_widget_set_halign(revealer_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(revealer_, GTK_ALIGN_END);
  gtk_container_add(GTK_CONTAINER(revealer_), bar_);
  // The bar and its children are shown now; no_show_all on the revealer keeps a later show_all
  // from revealing it, and only show() does.
  gtk_widget_show_all(bar_);
  // Hidden, it takes no key, pointer or mnemonic from the page.
  gtk_widget_set_no_show_all(revealer_, TRUE);
  g_signal_connect(revealer_, "notify::child-revealed", G_CALLBACK(on_revealed), this);
}

DownloadNotice::~DownloadNotice() {
  // Removing the timer and cancelling the D-Bus call keeps on_timeout and on_shown_in_folder from
  // using this object after it is deleted.
  if (timer_) g_source_remove(timer_);
  g_cancellable_cancel(pending_);
  g_object_unref(pending_);
}

GtkWidget* DownloadNotice::lay_over(WebKitWebView* view, Launcher& launcher) {
  // The destructor is private, so only the deleter attached to the view below frees the notice.
  auto* notice = new DownloadNotice(view, launcher);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view));
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), notice->revealer_);
  g_object_set_data_full(G_OBJECT(view), kKey, notice,
                         [](gpointer p) { delete static_cast<DownloadNotice*>(p); });
  return overlay;
}

DownloadNotice* DownloadNotice::of(WebKitWebView* view) {
  return view ? static_cast<DownloadNotice*>(g_object_get_data(G_OBJECT(view), kKey)) : nullptr;
}

void DownloadNotice::show_saved(const std::filesystem::path& file) {
  file_ = file;
  const auto& texts = platform::shell_texts(page_language(view_));
  gtk_button_set_label(GTK_BUTTON(open_), std::string(texts.open).c_str());
  gtk_button_set_label(GTK_BUTTON(show_), std::string(texts.show_in_folder).c_str());
  show(GTK_MESSAGE_INFO, std::string(texts.saved) + file.filename().string(), true);
}

void DownloadNotice::show_failed(const std::string& name, platform::DownloadFailure failure) {
  const auto& texts = platform::shell_texts(page_language(view_));
  // A line of its own, which the name's ellipsis cannot take.
  const auto reason = platform::failure_reason(texts, failure);
  // With a known reason the label reads as the failure text plus the name, then the reason on a
  // second line.
  show(GTK_MESSAGE_ERROR, std::string(texts.failed) + name + (reason.empty() ? "" : "\n" + std::string(reason)), false);
}

void DownloadNotice::show(GtkMessageType type, const std::string& text, bool offer_actions) {
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar_), type);
  gtk_label_set_text(GTK_LABEL(label_), text.c_str());
  gtk_widget_set_tooltip_text(label_, text.c_str());
  gtk_widget_set_visible(open_, offer_actions);
  gtk_widget_set_visible(show_, offer_actions);
  // Needed because of no_show_all; on_revealed hides it again after the slide-out.
  gtk_widget_show(revealer_);
  gtk_revealer_set_reveal_child(GTK_REVEALER(revealer_), TRUE);
  // A new notice restarts the count, so it stays eight seconds from the latest message.
  if (timer_) g_source_remove(timer_);
  timer_ = g_timeout_add_seconds(kShownSeconds, on_timeout, this);
}

void DownloadNotice::hide() {
  if (timer_) g_source_remove(timer_);
  // Zeroed so that a later show() or the destructor does not remove a source that is gone.
  timer_ = 0;
  gtk_revealer_set_reveal_child(GTK_REVEALER(revealer_), FALSE);
}

void DownloadNotice::open(const std::filesystem::path& target) {
  try {
    launcher_.open(target.string());
    hide();
  } catch (const std::exception&) {
    const auto& texts = platform::shell_texts(page_language(view_));
    // The error names `file_` even when `target` was its folder.
    show(GTK_MESSAGE_ERROR, std::string(texts.open_failed) + file_.filename().string(), false);
  }
}

// The file manager selects the file where the desktop has one that offers it; else the folder opens.
void DownloadNotice::show_in_folder() {
  // Without a session bus there is no file manager to ask, so the folder itself is opened.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    open(file_.parent_path());
    return;
  }
  const std::string uri = file_uri(file_);
  const char* uris[] = {uri.c_str(), nullptr};
  // `this` is passed as the callback's data; only `pending_`, cancelled in the destructor, keeps
  // the reply from reaching a deleted notice.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         pending_, on_shown_in_folder, this);
  g_object_unref(bus);
  // Hidden at once; a failed call reopens nothing but the folder.
  hide();
}

void DownloadNotice::on_shown_in_folder(GObject* bus, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (reply) {
    g_variant_unref(reply);
    return;
  }
  // Cancelled: the notice is gone with its window.
  const bool gone = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_error_free(error);
  if (gone) return;
  auto* self = static_cast<DownloadNotice*>(data);
  // Any failure other than cancelling, such as no service owning that name, falls back to opening
  // the folder.
  self->open(self->file_.parent_path());
}

void DownloadNotice::on_response(GtkInfoBar*, gint response, gpointer data) {
  auto* self = static_cast<DownloadNotice*>(data);
  if (response == kOpen) self->open(self->file_);
  else if (response == kShowInFolder) self->show_in_folder();
  else self->hide();
}

bool DownloadNotice::in_use() const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(revealer_)));
  if (focus && gtk_widget_is_ancestor(focus, revealer_)) return true;
  GdkWindow* window = gtk_widget_get_window(revealer_);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(revealer_));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  // An unrealised notice or a seat without a pointer counts as not in use.
  if (!window || !pointer) return false;
  int x = 0, y = 0;
  gdk_window_get_device_position(window, pointer, &x, &y, nullptr);
  GtkAllocation box;
  gtk_widget_get_allocation(revealer_, &box);
  // Coordinates are taken in the revealer's GdkWindow and tested against its allocation; with a
  // width of 400, an x of 410 is outside.
  return x >= 0 && y >= 0 && x < box.width && y < box.height;
}

// Stays while the keyboard or the pointer is in it, so that a user who reached it can still choose.
gboolean DownloadNotice::on_timeout(gpointer data) {
  auto* self = static_cast<DownloadNotice*>(data);
  // The source stays, so the check repeats every eight seconds until the user leaves the notice.
  if (self->in_use()) return G_SOURCE_CONTINUE;
  // Cleared first because returning G_SOURCE_REMOVE removes the source, and hide() would otherwise
  // try to remove it too.
  self->timer_ = 0;
  self->hide();
  return G_SOURCE_REMOVE;
}

void DownloadNotice::on_revealed(GObject* revealer, GParamSpec*, gpointer) {
  if (!gtk_revealer_get_child_revealed(GTK_REVEALER(revealer))) gtk_widget_hide(GTK_WIDGET(revealer));
}

}  // namespace dorvel::platform::gtk
