#include "shell/host_calls.h"

#include <optional>
#include <string>

namespace shell {
namespace {

struct HostCall {
  std::string operation;
  std::optional<std::string> argument;  // only text arguments exist
};

std::optional<std::string> text_property(JSCValue* object, const char* name) {
  JSCValue* property = jsc_value_object_get_property(object, name);
  std::optional<std::string> text;
  if (jsc_value_is_string(property)) {
    char* value = jsc_value_to_string(property);
    text = value;
    g_free(value);
  }
  g_object_unref(property);
  return text;
}

std::optional<HostCall> read_call(JSCValue* message) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  std::optional<std::string> operation = text_property(message, "operation");
  if (!operation) return std::nullopt;
  return HostCall{*operation, text_property(message, "argument")};
}

void finish_opening(GObject*, GAsyncResult* result, gpointer data) {
  auto* reply = static_cast<WebKitScriptMessageReply*>(data);
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    std::string message = std::string("cannot open the address: ") + error->message;
    webkit_script_message_reply_return_error_message(reply, message.c_str());
    g_error_free(error);
  }
  // A reply released without an answer resolves the page's promise with undefined.
  webkit_script_message_reply_unref(reply);
}

void open_in_default_browser(const std::string& address, WebKitScriptMessageReply* reply) {
  g_app_info_launch_default_for_uri_async(address.c_str(), nullptr, nullptr, finish_opening,
                                          webkit_script_message_reply_ref(reply));
}

void answer_version(const Session& session, JSCValue* message, WebKitScriptMessageReply* reply) {
  const std::string version = session.context.package.version.text();
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), version.c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
}

// Security-sensitive: the page, or whatever the web view has navigated to, chooses the operation
// and its argument. Only a call the capability set grants to this window and to the page origin
// runs; the open operation's scope admits http and https addresses only.
gboolean answer_host_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                          gpointer data) {
  const auto* session = static_cast<const Session*>(data);
  std::optional<HostCall> call = read_call(message);
  if (!call) {
    webkit_script_message_reply_return_error_message(reply, "malformed host call: no operation named");
    return TRUE;
  }
  const char* page_url = webkit_web_view_get_uri(session->web_view);
  tavoro::Verdict verdict =
      tavoro::check_call(*session->context.capabilities, session->window_config->label, page_url ? page_url : "",
                         call->operation, call->argument);
  if (!verdict.allowed) {
    webkit_script_message_reply_return_error_message(reply, verdict.reason.c_str());
  } else if (call->operation == tavoro::operations::app_version) {
    answer_version(*session, message, reply);
  } else if (call->operation == tavoro::operations::open_url && call->argument) {
    open_in_default_browser(*call->argument, reply);
  } else {
    // Granted by the capability set, but not an operation this shell carries out.
    std::string text = "operation not available in this application: " + call->operation;
    webkit_script_message_reply_return_error_message(reply, text.c_str());
  }
  return TRUE;
}

}  // namespace

void connect_host_calls(WebKitUserContentManager* content, Session& session) {
  // Connected before the channel is registered, so that no early call goes unanswered.
  const std::string signal = std::string("script-message-with-reply-received::") + kHostChannel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(answer_host_call), &session);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHostChannel, nullptr);
}

}  // namespace shell
