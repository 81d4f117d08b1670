{ Stand-in for the engine's compiler unit: what generated units call. }
unit TavoCompilador;

interface

uses Classes, TavoaCallBack, TavoObjects;

type
  aCompilador = class(TComponent)
  public
    CallBackProcs: aCallBackProcs;
    constructor CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
    procedure AdicionarMaquina(M: aSubMaquina);
    procedure DefinirMaquinaInicial(M: aSubMaquina);
    function LocalizarMaquinaString(nm: string; var M: aSubMaquina): Boolean;
    function ObterMaquinaNome(nm: string): aSubMaquina;
  end;

implementation

constructor aCompilador.CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
begin
  inherited Create(AOwner);
  CallBackProcs := ACallBack;
end;
procedure aCompilador.AdicionarMaquina(M: aSubMaquina); begin end;
procedure aCompilador.DefinirMaquinaInicial(M: aSubMaquina); begin end;
function aCompilador.LocalizarMaquinaString(nm: string; var M: aSubMaquina): Boolean; begin Result := False; end;
function aCompilador.ObterMaquinaNome(nm: string): aSubMaquina; begin Result := nil; end;

end.
