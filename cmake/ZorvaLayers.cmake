# Which folders of src/ the code of one folder may include from ("platform/db/X.h", "shell/X.h"):
# - platform knows no business code and no dbside;
# - dbside (the database as the module sees it) knows platform;
# - a subsystem knows platform and the subsystems before it in ZORVA_SOURCE_DIRS, never dbside;
# - module and host (and the tests) may see everything.
# zorva_allowed_folders(<folder relative to src> <source dirs list> <out var>): empty = all.
function(zorva_allowed_folders dir source_dirs out)
  if(dir STREQUAL "module" OR dir STREQUAL "host")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(allowed platform)
  if(dir STREQUAL "dbside")
    list(APPEND allowed dbside)
  elseif(NOT dir MATCHES "^platform(/|$)")
    foreach(other IN LISTS source_dirs)
      if(other MATCHES "^platform/" OR other STREQUAL "dbside")
        continue()
      endif()
      list(APPEND allowed ${other})
      if(other STREQUAL dir)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()
