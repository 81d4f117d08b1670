// The compiler of the specification language: a compiler object holding the
// four generated machines, Gram200 (initial), Func200, Prod200 and Scan200.
// Its constructor builds them complete; Scan200 reads the input string that
// is current on the calling thread at that moment.
#pragma once

#include <string>

#include "engine/compilador.h"

namespace tavo {

class aDuror200 : public aCompilador {
 public:
  // Takes ownership of the callback record, as every compiler does. Machines
  // that the configuration does not find are reported through the record
  // with the text of erInicializacao, and the construction goes on.
  aDuror200(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm);
  std::string ClassName() const override;
};

}  // namespace tavo
