#include "shell/navigation.h"

#include "context/capabilities.h"

namespace shell {
namespace {

// The response decision is the first one that tells the main frame from the frames inside it.
gboolean refuse_foreign_documents(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
  const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response_decision));
  if (tavoro::may_show_in_main_window(uri ? uri : "")) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A foreign address that cannot even be reached would otherwise get the web view's error page.
gboolean keep_page_after_failure(WebKitWebView*, WebKitLoadEvent, const char* failing_uri, GError*, gpointer) {
  return !tavoro::may_show_in_main_window(failing_uri ? failing_uri : "");
}

}  // namespace

void keep_page_in_main_window(WebKitWebView* web_view) {
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(refuse_foreign_documents), nullptr);
  g_signal_connect(web_view, "load-failed", G_CALLBACK(keep_page_after_failure), nullptr);
}

}  // namespace shell
