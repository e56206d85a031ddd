#include "shell/host_calls.h"

#include <optional>
#include <string>

#include "context/open_pacing.h"
#include "context/web_address.h"

namespace shell {
namespace {

// A call as the relay in the shell's script world sends it: the page's operation and argument, and
// what the relay sees of the frame it runs in. Page scripts cannot reach that world, so they can
// neither forge these facts nor post on the channel themselves.
struct HostCall {
  std::string operation;
  std::optional<std::string> argument;  // only text arguments exist
  bool main_frame = false;
  std::string document_url;
};

std::optional<std::string> text_property(JSCValue* object, const char* name) {
  JSCValue* property = jsc_value_object_get_property(object, name);
  std::optional<std::string> text;
  if (jsc_value_is_string(property)) {
    // As bytes with their length: a NUL inside the text must reach the checks, not cut it short.
    GBytes* bytes = jsc_value_to_string_as_bytes(property);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    text = std::string(data ? data : "", size);
    g_bytes_unref(bytes);
  }
  g_object_unref(property);
  return text;
}

bool true_property(JSCValue* object, const char* name) {
  JSCValue* property = jsc_value_object_get_property(object, name);
  const bool value = jsc_value_is_boolean(property) && jsc_value_to_boolean(property);
  g_object_unref(property);
  return value;
}

std::optional<HostCall> read_call(JSCValue* message) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  std::optional<std::string> operation = text_property(message, "operation");
  if (!operation) return std::nullopt;
  return HostCall{*operation, text_property(message, "argument"), true_property(message, "mainFrame"),
                  text_property(message, "documentUrl").value_or("")};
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

// The opener receives only the host's own normalised form of a sound web address, and at most
// one address per interval.
void open_in_default_browser(std::string_view address, WebKitScriptMessageReply* reply) {
  static tavoro::OpenPacing pacing;  // one window per process, so one pace for the process
  const std::optional<std::string> normalised = tavoro::normalised_web_address(address);
  if (!normalised) {
    webkit_script_message_reply_return_error_message(
        reply, "address refused: only absolute http and https addresses with a host, without user name, "
               "password, spaces or control characters, of at most 8 KiB");
    return;
  }
  if (!pacing.admit(tavoro::OpenPacing::Clock::now())) {
    webkit_script_message_reply_return_error_message(reply, "address refused: another address was opened less "
                                                            "than a second ago");
    return;
  }
  g_app_info_launch_default_for_uri_async(normalised->c_str(), nullptr, nullptr, finish_opening,
                                          webkit_script_message_reply_ref(reply));
}

void answer_version(const Session& session, JSCValue* message, WebKitScriptMessageReply* reply) {
  const std::string version = session.context.package.version.text();
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), version.c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
}

// Security-sensitive: the page chooses the operation and its argument. Only a call the capability
// set grants to this window, from its main frame showing a document of the page origin, runs; the
// open operation's scope admits http and https addresses only, and the address rule the rest.
gboolean answer_host_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                          gpointer data) {
  const auto* session = static_cast<const Session*>(data);
  std::optional<HostCall> call = read_call(message);
  if (!call) {
    webkit_script_message_reply_return_error_message(reply, "malformed host call: no operation named");
    return TRUE;
  }
  const tavoro::Caller caller{session->window_config->label, call->main_frame, call->document_url};
  tavoro::Verdict verdict =
      tavoro::check_call(*session->context.capabilities, caller, call->operation, call->argument);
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
  // The channel exists only in the shell's own script world, where no page script runs.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHostChannel, kShellWorld);
}

}  // namespace shell
