#pragma once
// The desktop's own file dialogs for the page: the save dialog for every download, the open
// dialog for the page's file input, both transient for the main window and worded in the page's
// language.
#include "shell/session.h"

namespace shell {

// The folder where the save and open dialogs start: the user's downloads folder from the XDG user
// directories, or the home folder when none is set or it does not exist.
const char* downloads_folder();

// The page's file input opens the open dialog with the input's filter and an "all files" choice.
void connect_open_dialog(Session& session);

// Every download asks where to save it; the file is written whole to a temporary file beside the
// chosen path and renamed over it, so the path holds either the whole file or what it held before.
// Cancel writes nothing; a failure is shown in a message dialog.
void connect_save_dialog(Session& session);

}  // namespace shell
