{ Stand-in for the engine's callback-record unit: what generated units use. }
unit TavoaCallBack;

interface

type
  TErrorProc = procedure(Linha, ColunaInicio, ColunaFim: Integer; Msg: string) of object;

  aCallBackProcs = class
  public
    AdicionarErro: TErrorProc;
  end;

implementation

end.
