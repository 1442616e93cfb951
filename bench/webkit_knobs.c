// Preloaded into the bench shell only: applies a WebKit cache model and hardware-acceleration
// policy named in DORVEL_BENCH_CACHE_MODEL (document-viewer, document-browser, web-browser) and
// DORVEL_BENCH_HW_POLICY (always, never, on-demand), so bench/run can weigh them without a
// build of the GTK layer per setting. The shell's own calls are wrapped; nothing else changes.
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

WebKitSettings* webkit_web_view_get_settings(WebKitWebView* view) {
  static WebKitSettings* (*real)(WebKitWebView*);
  if (!real) real = (WebKitSettings * (*)(WebKitWebView*)) dlsym(RTLD_NEXT, "webkit_web_view_get_settings");
  WebKitSettings* settings = real(view);
  if (named("DORVEL_BENCH_HW_POLICY", "never"))
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  else if (named("DORVEL_BENCH_HW_POLICY", "always"))
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
  else if (named("DORVEL_BENCH_HW_POLICY", "on-demand"))
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND);
  return settings;
}
