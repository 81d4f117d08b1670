// A source position (line, start column, end column) and the abort that
// carries one.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/componente.h"

namespace tavo {

class TAVO_API aDebugInfo : public TComponent {
 public:
  explicit aDebugInfo(TComponent* AOwner);
  static aDebugInfo* CreateCopy(TComponent* AOwner, const aDebugInfo& Origem);
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;

  int32_t Linha = 0;
  int32_t ColunaInicio = 0;
  int32_t ColunaFim = 0;
};

// An abort with a message and the position it concerns; owns its copy of the
// position.
class TAVO_API EAbortDebugInfo : public EAbort {
 public:
  EAbortDebugInfo(std::string message, const aDebugInfo& posicao);
  EAbortDebugInfo(const EAbortDebugInfo& outra);
  ~EAbortDebugInfo() override;

  const aDebugInfo& DebugInfo() const { return *debugInfo_; }

 private:
  Possuido<aDebugInfo> debugInfo_;
};

}  // namespace tavo
