# Checks that the shared object BIBLIOTECA defines, in its dynamic symbol
# table, exactly the global names of the version script VERSAO.
#   cmake -DNM=... -DBIBLIOTECA=... -DVERSAO=... -P exportacoes.cmake
execute_process(COMMAND ${NM} -D --defined-only ${BIBLIOTECA}
                OUTPUT_VARIABLE saida RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${BIBLIOTECA}")
endif()
string(REGEX MATCHALL "[^\n]+" linhas "${saida}")
set(definidos)
foreach(linha IN LISTS linhas)
  string(REGEX REPLACE "^.* " "" nome "${linha}")
  list(APPEND definidos "${nome}")
endforeach()

file(READ ${VERSAO} script)
string(REGEX REPLACE ".*global:(.*)local:.*" "\\1" globais "${script}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" esperados "${globais}")

list(SORT definidos)
list(SORT esperados)
if(NOT definidos STREQUAL esperados)
  set(sobrando ${definidos})
  list(REMOVE_ITEM sobrando ${esperados})
  set(faltando ${esperados})
  list(REMOVE_ITEM faltando ${definidos})
  message(FATAL_ERROR "${BIBLIOTECA}: exported but not listed: ${sobrando}; listed but not exported: ${faltando}")
endif()
list(LENGTH definidos n)
message(STATUS "${BIBLIOTECA}: exactly the ${n} names of ${VERSAO}")
