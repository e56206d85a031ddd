/* The smallest WebKitGTK window that shows the page: one window, one web view, the page read
 * from a folder through file://. The start-up benchmark measures the program against it.
 * Usage: minimal_viewer <page folder> */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    g_printerr("usage: %s <page folder>\n", argv[0]);
    return 2;
  }
  gtk_init(NULL, NULL);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Tavoro Pennaro");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 780);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget *view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  char *index = g_build_filename(argv[1], "index.html", NULL);
  char *uri = g_filename_to_uri(index, NULL, NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  g_free(index);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
