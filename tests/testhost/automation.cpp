#include "automation.h"

#include <cstdio>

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

// Takes a port that the system picks on the loopback address, with a socket of this host that never
// listens and stays open for the host's life. The socket asks for address reuse (SO_REUSEADDR):
// Linux then gives the port to no other program while the socket holds it, yet lets another socket
// that asks for reuse too bind it and listen on it, as WebKit's inspector server does through GLib.
// Returns the port, or 0 with `error` set.
guint16 hold_loopback_port(std::string& error) {
  GError* failure = nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
  GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &failure);
  GSocketAddress* bound =
      socket && g_socket_bind(socket, any_port, TRUE, &failure) ? g_socket_get_local_address(socket, &failure) : nullptr;
  guint16 port = 0;
  if (bound) {
    port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
  } else {
    error = std::string("cannot take a loopback port for automation: ") + failure->message;
    g_error_free(failure);
    if (socket) g_object_unref(socket);
  }
  g_object_unref(any_port);
  g_object_unref(loopback);
  return port;
}

}  // namespace

// A port that a driver picks and hands to the host it starts stays free, and may be given to another
// program, until that host has started far enough to listen on it; this host holds its port from the
// start instead.
std::string serve_automation_on_free_port() {
  std::string error;
  const guint16 port = hold_loopback_port(error);
  if (!port) return error;
  const std::string address = "127.0.0.1:" + std::to_string(port);
  // WebKit's remote inspector server listens on this address once the web context is made.
  g_setenv("WEBKIT_INSPECTOR_SERVER", address.c_str(), TRUE);
  std::printf("%s\n", address.c_str());
  std::fflush(stdout);
  return {};
}

void allow_automation(WebKitWebView* main_view) {
  WebKitWebContext* context = webkit_web_view_get_context(main_view);
  g_signal_connect(context, "automation-started", G_CALLBACK(start_automation_session), main_view);
  webkit_web_context_set_automation_allowed(context, TRUE);
}

}  // namespace testhost
