# Compiles the bundled test data into skimap_map (bridge/BundledTestData.h): a custom command
# turns the data files into one generated source, rebuilt only when a data file changes.
set(test_data_dir ${CMAKE_SOURCE_DIR}/data/Editor/FakeDataSource)
set(test_data_files ${test_data_dir}/steyr.json ${test_data_dir}/steyr.location.own.json
    ${test_data_dir}/steyr.location.friends.json ${test_data_dir}/user.pictures.json)
set(test_data_cpp ${CMAKE_CURRENT_BINARY_DIR}/BundledTestData.cpp)
add_custom_command(
  OUTPUT ${test_data_cpp}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${test_data_cpp} -DAREA=${test_data_dir}/steyr.json
          -DOWN=${test_data_dir}/steyr.location.own.json -DFRIENDS=${test_data_dir}/steyr.location.friends.json
          -DPICTURES=${test_data_dir}/user.pictures.json -P ${CMAKE_CURRENT_LIST_DIR}/EmbedTestData.cmake
  DEPENDS ${test_data_files} ${CMAKE_CURRENT_LIST_DIR}/EmbedTestData.cmake
  COMMENT "Compiling in the bundled test data"
  VERBATIM)
target_sources(skimap_map PRIVATE ${test_data_cpp})
