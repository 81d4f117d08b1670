{ Stand-in: the function classes are declared in TavoObjects; the slot types here. }
unit TavoFuncao;

interface

const
  TipoEstado = 0;
  TipoSubMaquina = 1;
  TipoAtomo = 2;

implementation

end.
