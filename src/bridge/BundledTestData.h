// The bundled test data (data/Editor/FakeDataSource/) compiled into the program, for the data
// sources that need no files. The texts are generated from the data files at build time.
#pragma once

#include <string_view>

namespace skimap::bundled {

extern const std::string_view areaJson;              ///< the area file
extern const std::string_view ownLocationJson;       ///< the own location file
extern const std::string_view friendsLocationsJson;  ///< the friends file (five friends)
extern const std::string_view userPicturesJson;      ///< the pictures file

}  // namespace skimap::bundled
