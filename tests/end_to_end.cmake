# End-to-end tests: they drive out/linux/sfxbuild natively and the Windows
# programs under Wine. The python3 found first may lack pefile; use one that has it.
foreach(candidate /usr/bin/python3 python3)
  execute_process(COMMAND ${candidate} -c "import pefile" RESULT_VARIABLE no_pefile
    OUTPUT_QUIET ERROR_QUIET)
  if(no_pefile EQUAL 0)
    set(SFX_PYTHON ${candidate})
    break()
  endif()
endforeach()
if(NOT SFX_PYTHON)
  message(FATAL_ERROR "no python3 with the pefile module (tools/bootstrap installs it)")
endif()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/scratch)

# sfx_end_to_end(name script) registers tests/<script> with the python above.
function(sfx_end_to_end name script)
  add_test(NAME ${name} COMMAND ${SFX_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/${script}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900
    ENVIRONMENT "SFX_TOP=${CMAKE_SOURCE_DIR};SFX_SCRATCH=${CMAKE_BINARY_DIR}/scratch")
endfunction()

sfx_end_to_end(programs_exist programs_test.py)
sfx_end_to_end(package_layout package_layout_test.py)
sfx_end_to_end(reproducible_build reproducible_test.py)
sfx_end_to_end(faults faults_test.py)
sfx_end_to_end(safety safety_test.py)
sfx_end_to_end(version_resource version_resource_test.py)
sfx_end_to_end(install_words install_words_test.py)
sfx_end_to_end(stub_extract stub_extract_test.py)
sfx_end_to_end(stub_display stub_display_test.py)
sfx_end_to_end(stub_package stub_package_test.py)
sfx_end_to_end(stub_compressed stub_compressed_test.py)
sfx_end_to_end(console_transcript console_transcript_test.py)
sfx_end_to_end(command_line cli_test.py)
sfx_end_to_end(file_mode file_mode_test.py)
sfx_end_to_end(description_encodings description_encodings_test.py)
sfx_end_to_end(package_paths package_paths_test.py)
sfx_end_to_end(install install_test.py)
sfx_end_to_end(docs docs_test.py)
sfx_end_to_end(package_records package_records_test.py)
sfx_end_to_end(names names_test.py)
sfx_end_to_end(folder_sources folder_sources_test.py)
sfx_end_to_end(entry_rules entry_rules_test.py)
sfx_end_to_end(verdicts verdicts_test.py)
sfx_end_to_end(compressed_package compressed_package_test.py)
sfx_end_to_end(build_progress build_progress_test.py)
sfx_end_to_end(stub_setup stub_setup_test.py)
sfx_end_to_end(install_replace install_replace_test.py)
sfx_end_to_end(build_memory build_memory_test.py)
sfx_end_to_end(stub_places stub_places_test.py)
# Both run packages that make folders in the Wine prefix's temporary folder,
# which the first counts.
set_tests_properties(stub_places docs PROPERTIES RESOURCE_LOCK wine_temporary_folder)
