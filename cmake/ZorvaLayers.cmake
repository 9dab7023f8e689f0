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

# A subsystem split by concern (more than about 40 files) lists its folders here in order, as
# ZORVA_SOURCE_DIRS lists the subsystems: the code of one folder includes from its own folder and
# the folders before it ("edoc/manager/X.h"), never from those after it. Its sources all sit in
# these folders, none at its top; a new folder is added to the list where its includes place it.
# edoc: the manager client and the TX2 text, the layouts' shared pieces, printing, the point of
# sale, the dialogs, the services other subsystems register, and last the manager screen, which
# nothing else includes (a dialog that calls back into it declares the interface it needs).
set(ZORVA_SPLIT_SUBSYSTEMS edoc)
set(ZORVA_FOLDERS_edoc manager layouts printing pdv dialogs services eDoc)

# zorva_allowed_subfolders(<subsystem> <folder> <out var>): the folders of a split subsystem that
# code in <folder> may include from, <folder> itself last; empty if <folder> is not one of them.
function(zorva_allowed_subfolders subsystem folder out)
  set(allowed "")
  if(folder IN_LIST ZORVA_FOLDERS_${subsystem})
    foreach(other IN LISTS ZORVA_FOLDERS_${subsystem})
      list(APPEND allowed ${other})
      if(other STREQUAL folder)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()
