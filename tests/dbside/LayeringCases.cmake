cmake_minimum_required(VERSION 3.25)
# The layering check over small source trees written here: each planted include against the
# layers makes it fail naming the file; the includes the layers allow pass.
# Arguments: -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> "-DDIRS=<ZORVA_SOURCE_DIRS>"

set(failures "")

# layer_case(<name> FAULT|SOUND <path under src> <text> [<path> <text>]...): the first file is the
# one a fault must name.
function(layer_case name expected first_path)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(files ${first_path} ${ARGN})
  list(LENGTH files n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET files ${i} path)
    list(GET files ${j} text)
    file(WRITE ${root}/src/${path} "${text}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} "-DDIRS=${DIRS}" -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "FAULT")
    string(FIND "${err}" "  ${first_path}: " at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}  ${name}: expected a fault naming ${first_path}, got (${rc}) ${err}\n" PARENT_SCOPE)
    endif()
  elseif(NOT rc EQUAL 0)
    set(failures "${failures}  ${name}: expected no fault, got ${err}\n" PARENT_SCOPE)
  endif()
endfunction()

set(screen edoc/eDoc/U_eDoc.h "#pragma once")
layer_case(client_includes_the_screen FAULT
  edoc/manager/ManagerEDoc.cpp "#include \"edoc/eDoc/U_eDoc.h\"" ${screen})
layer_case(layout_includes_a_dialog FAULT
  edoc/layouts/LayoutNFe.cpp "#include \"edoc/dialogs/U_eDocCancelamento.h\"")
layer_case(dialog_includes_the_screen FAULT
  edoc/dialogs/U_eDocObservacao.cpp "#include \"edoc/eDoc/U_eDoc.h\"" ${screen})
layer_case(client_includes_printing FAULT
  edoc/manager/RetornoManager.cpp "#include \"edoc/printing/DocumentoModelo.h\"")
layer_case(screen_header_includes_the_screen_among_others FAULT
  edoc/services/ServicosDocumentos.h "#include \"edoc/manager/ManagerEDoc.h\"\n#include \"edoc/eDoc/U_eDoc.h\"")
layer_case(source_at_the_top_of_the_subsystem FAULT
  edoc/Solta.cpp "#include \"edoc/manager/ManagerEDoc.h\"")
layer_case(folder_not_in_the_list FAULT
  edoc/diversos/Util.cpp "#include \"platform/db/Query.h\"")
layer_case(client_includes_a_later_subsystem FAULT
  edoc/manager/ManagerEDoc.cpp "#include \"cce/TextoCCe.h\"" cce/TextoCCe.h "#pragma once")
layer_case(screen_includes_every_folder SOUND
  edoc/eDoc/Tela.cpp "#include \"edoc/eDoc/U_eDoc.h\"\n#include \"edoc/dialogs/U_eDocCancelamento.h\"\n#include \"edoc/services/ServicosDocumentos.h\"\n#include \"edoc/manager/ManagerEDoc.h\"\n#include \"cte/U_CteApoio.h\"")
layer_case(layout_includes_the_client SOUND
  edoc/layouts/LayoutNFe.h "#include \"edoc/manager/DocumentoTX2.h\"\n#include \"LayoutNFe.h\"")
layer_case(dialog_includes_its_own_folder_and_earlier_ones SOUND
  edoc/dialogs/U_eDocCancelamento.cpp "#include \"edoc/dialogs/TransferenciaCaixas.h\"\n#include \"edoc/pdv/TiposPDV.h\"")
layer_case(later_subsystem_includes_any_folder SOUND
  cce/TextoCCe.cpp "#include \"edoc/eDoc/U_eDoc.h\"\n#include \"edoc/manager/ManagerEDoc.h\"")

if(failures)
  message(FATAL_ERROR "Layering cases that went wrong:\n${failures}")
endif()
