#include "shell/page_scheme.h"

#include <string>

#include "context/serving.h"

namespace shell {
namespace {

// The host part of the page origin tavoro://localhost.
constexpr const char* kPageHost = "localhost";

WebKitURISchemeResponse* response_for(tavoro::Answer answer) {
  const gsize length = answer.body.size();
  GBytes* bytes = g_bytes_new(answer.body.data(), length);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  g_object_unref(stream);
  g_bytes_unref(bytes);

  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  return response;
}

void refuse(WebKitURISchemeRequest* request, const char* uri) {
  GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a document of this application: %s", uri);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Only the page origin is served; any other host or a port under the scheme gets nothing.
void answer_page_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* session = static_cast<const Session*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed || g_strcmp0(g_uri_get_host(parsed), kPageHost) != 0 || g_uri_get_port(parsed) != -1) {
    if (parsed) g_uri_unref(parsed);
    refuse(request, uri);
    return;
  }
  // The path stays percent-encoded: the serving rule decodes it itself.
  std::string path = g_uri_get_path(parsed);
  g_uri_unref(parsed);

  WebKitURISchemeResponse* response = response_for(tavoro::serve(session->context.assets.documents, path));
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void register_page_scheme(WebKitWebContext* web_context, Session& session) {
  const std::string scheme(tavoro::kPageScheme);
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), answer_page_request, &session, nullptr);
  // A secure scheme makes the page a secure context, which crypto.randomUUID needs.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

}  // namespace shell
