# Writes a C++ source that defines the bundled test texts of bridge/BundledTestData.h from the
# data files. Run as a script: cmake -DOUTPUT=<cpp> -DAREA=<f> -DOWN=<f> -DFRIENDS=<f>
# -DPICTURES=<f> -P EmbedTestData.cmake. Each text becomes one raw string literal, which the
# compiler reads much faster than a byte array.
set(delimiter "skimapdata")
set(body "// Generated from the bundled test data by EmbedTestData.cmake; do not edit.\n")
string(APPEND body "#include \"bridge/BundledTestData.h\"\n\nnamespace skimap::bundled {\n\n")
foreach(pair "areaJson;${AREA}" "ownLocationJson;${OWN}" "friendsLocationsJson;${FRIENDS}" "userPicturesJson;${PICTURES}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw string delimiter ${delimiter}")
  endif()
  # The view is made from the array's size: measuring 800 KB at compile time would exceed the
  # compiler's constant-evaluation budget and turn the view into a dynamic initialisation, which
  # other static initialisers could see before it ran.
  string(APPEND body "static constexpr char ${name}Text[] = R\"${delimiter}(${text})${delimiter}\";\n")
  string(APPEND body "constinit const std::string_view ${name}{${name}Text, sizeof ${name}Text - 1};\n\n")
endforeach()
string(APPEND body "}  // namespace skimap::bundled\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
