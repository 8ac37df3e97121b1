#pragma once

#include <string>

#include "platform/file_system.h"

namespace tessarel::textfile {

// A file name as it is to reach the platform, after letter case has been matched against what
// exists.
struct ResolvedName {
  std::string path;
  bool directory_missing = false;  // a directory of the path does not exist, in any case
  int lookup_error = 0;  // errno of a probe or listing that failed other than with "not found"
};

// Names are matched ignoring letter case, but Linux paths must keep working as typed. Each
// component of the path is taken as given when it exists; otherwise a directory entry equal to it
// ignoring ASCII case (the first in byte order when several are) stands in for it. A last
// component that matches nothing is left as given, or upper-cased when the file is to be created:
// the program's new files have capital names. A probe or listing that
// fails other than with "not found" ends the lookup with its failure: the name is not guessed.
ResolvedName resolve_name(platform::FileSystem& files, const std::string& name, bool for_creation);

}  // namespace tessarel::textfile
