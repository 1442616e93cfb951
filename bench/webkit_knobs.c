// Preloaded into the bench shell only: applies a WebKit cache model and hardware-acceleration
// policy named in DORVEL_BENCH_CACHE_MODEL (document-viewer, document-browser, web-browser) and
// DORVEL_BENCH_HW_POLICY (always, never, on-demand, or webkit-default: WebKit's own, whatever the
// shell chose), so bench/run can weigh them without a build of the GTK layer per setting. The
// shell's own calls are wrapped; nothing else changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

// WebKit's helper processes inherit the environment; keep the shim out of them.
__attribute__((constructor)) static void keep_out_of_children(void) { unsetenv("LD_PRELOAD"); }

static int named(const char* variable, const char* value) {
  const char* set = getenv(variable);
  return set && strcmp(set, value) == 0;
}

WebKitWebContext* webkit_web_context_get_default(void) {
  static WebKitWebContext* (*real)(void);
  static int applied;
  if (!real) real = (WebKitWebContext * (*)(void)) dlsym(RTLD_NEXT, "webkit_web_context_get_default");
  WebKitWebContext* context = real();
  if (!applied) {
    applied = 1;
    if (named("DORVEL_BENCH_CACHE_MODEL", "document-viewer"))
      webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    else if (named("DORVEL_BENCH_CACHE_MODEL", "document-browser"))
      webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    else if (named("DORVEL_BENCH_CACHE_MODEL", "web-browser"))
      webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
  }
  return context;
}

// The policy the bench names, into *policy; 0 when it names none or WebKit's own.
static int bench_policy(WebKitHardwareAccelerationPolicy* policy) {
  if (named("DORVEL_BENCH_HW_POLICY", "never")) *policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
  else if (named("DORVEL_BENCH_HW_POLICY", "always")) *policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
  else if (named("DORVEL_BENCH_HW_POLICY", "on-demand")) *policy = WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND;
  else return 0;
  return 1;
}

static void (*real_set_policy)(WebKitSettings*, WebKitHardwareAccelerationPolicy);

WebKitSettings* webkit_web_view_get_settings(WebKitWebView* view) {
  static WebKitSettings* (*real)(WebKitWebView*);
  if (!real) real = (WebKitSettings * (*)(WebKitWebView*)) dlsym(RTLD_NEXT, "webkit_web_view_get_settings");
  if (!real_set_policy)
    real_set_policy = (void (*)(WebKitSettings*, WebKitHardwareAccelerationPolicy))dlsym(
        RTLD_NEXT, "webkit_settings_set_hardware_acceleration_policy");
  WebKitSettings* settings = real(view);
  WebKitHardwareAccelerationPolicy policy;
  if (bench_policy(&policy)) real_set_policy(settings, policy);
  return settings;
}

// The shell's own choice stands only when the bench names no policy.
void webkit_settings_set_hardware_acceleration_policy(WebKitSettings* settings,
                                                      WebKitHardwareAccelerationPolicy policy) {
  if (!real_set_policy)
    real_set_policy = (void (*)(WebKitSettings*, WebKitHardwareAccelerationPolicy))dlsym(
        RTLD_NEXT, "webkit_settings_set_hardware_acceleration_policy");
  const char* named_policy = getenv("DORVEL_BENCH_HW_POLICY");
  if (named_policy && *named_policy) return;
  real_set_policy(settings, policy);
}

// The shell adds a style sheet only with its drawing without compositing (its unblurred shadows);
// under another named policy the page is drawn as WebKit would draw it.
void webkit_user_content_manager_add_style_sheet(WebKitUserContentManager* manager, WebKitUserStyleSheet* sheet) {
  static void (*real)(WebKitUserContentManager*, WebKitUserStyleSheet*);
  if (!real)
    real = (void (*)(WebKitUserContentManager*, WebKitUserStyleSheet*))dlsym(
        RTLD_NEXT, "webkit_user_content_manager_add_style_sheet");
  const char* named_policy = getenv("DORVEL_BENCH_HW_POLICY");
  if (named_policy && *named_policy && strcmp(named_policy, "never") != 0) return;
  real(manager, sheet);
}
