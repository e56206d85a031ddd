#include "automation.h"

namespace testhost {
namespace {

// WebDriver asks for a view at the start of its session; the host has only its main window.
WebKitWebView* offer_main_view(WebKitAutomationSession*, gpointer main_view) { return WEBKIT_WEB_VIEW(main_view); }

void start_automation_session(WebKitWebContext*, WebKitAutomationSession* session, gpointer main_view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationName);
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(offer_main_view), main_view);
}

}  // namespace

void allow_automation(WebKitWebView* main_view) {
  WebKitWebContext* context = webkit_web_view_get_context(main_view);
  g_signal_connect(context, "automation-started", G_CALLBACK(start_automation_session), main_view);
  webkit_web_context_set_automation_allowed(context, TRUE);
}

}  // namespace testhost
