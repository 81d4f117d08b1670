{ Stand-in for the engine's model unit: the classes, operations and fields
  that generated units call, with empty bodies. }
unit TavoObjects;

interface

uses Classes, TavoaCallBack;

type
  aEstado = class;
  aSubMaquina = class;
  aFuncao = class;
  aAcaoAdaptativa = class;

  aRotinaSemantica = procedure(var Maquina: aSubMaquina; Entrada: aSubMaquina; Imagem: string);

  aEstado = class(TComponent)
  public
    EstadoFinal: Boolean;
    AtomoFinal: Integer;
    constructor CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
    procedure DefinirConfiguracaoInicial; virtual;
    procedure DefinirTransicao(Atomo: Integer; ProximoEstado: aEstado; AtomoAEmpilhar: Integer;
      SubMaquina: aSubMaquina; RotinaSemantica: aRotinaSemantica; AcaoPre, AcaoPos: aAcaoAdaptativa);
  end;

  aSubMaquina = class(TComponent)
  public
    GerarImagemAtomo: Boolean;
    FNomeMaquinaEntrada: string;
    FMaquinaEntrada: aSubMaquina;
    CallBackProcs: aCallBackProcs;
    constructor CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
    procedure CriarConfiguracaoInicial; virtual;
    procedure DefinirConfiguracaoInicial; virtual;
    function Nome: string;
    function Compilador: TComponent;
    function LocalizarEstadoString(nm: string; var E: aEstado): Boolean;
    function ObterEstadoNome(nm: string): aEstado;
    procedure AdicionarEstado(E: aEstado);
    procedure DefinirEstadoInicial(E: aEstado);
    function LocalizarFuncaoString(nm: string; var F: aFuncao): Boolean;
    function ObterFuncaoNome(nm: string): aFuncao;
    procedure AdicionarFuncao(F: aFuncao);
  end;

  aAcaoAdaptativa = class(TComponent)
  public
    constructor CreateOwnerFunction(AOwner: TComponent; AFuncao: aFuncao);
    procedure AdicionarParametroEstado(E: aEstado);
    procedure AdicionarParametroAtomo(Atomo: Integer);
    procedure AdicionarParametroOffset(Offset: Integer);
  end;

  aFuncao = class(TComponent)
  public
    NumeroParametros, NumeroVariaveis, NumeroGeradores: Integer;
    AcaoInicial, AcaoFinal: aAcaoAdaptativa;
    constructor CreateName(AOwner: aSubMaquina; nm: string);
    procedure DefinirConfiguracaoInicial; virtual;
    function AdicionarTipoVariavel(Tipo: Byte): Integer;
    procedure DefinirAcaoElementar(Tipo: string; EstadoOrigem: aEstado; AtomoOrigem: Integer;
      ProximoEstado: aEstado; AtomoAEmpilhar: Integer; SubMaquina: aSubMaquina;
      Rotina: aRotinaSemantica; AcaoPre, AcaoPos: aAcaoAdaptativa;
      OrigemOffset, DestinoOffset, AtomoOrigemOffset, AtomoDestinoOffset: Integer);
  end;

var
  CadeiaEntrada: aSubMaquina;

implementation

constructor aEstado.CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
begin
  inherited Create(AOwner);
end;
procedure aEstado.DefinirConfiguracaoInicial; begin end;
procedure aEstado.DefinirTransicao(Atomo: Integer; ProximoEstado: aEstado; AtomoAEmpilhar: Integer;
  SubMaquina: aSubMaquina; RotinaSemantica: aRotinaSemantica; AcaoPre, AcaoPos: aAcaoAdaptativa);
begin end;

constructor aSubMaquina.CreateName(AOwner: TComponent; ACallBack: aCallBackProcs; nm: string);
begin
  inherited Create(AOwner);
end;
procedure aSubMaquina.CriarConfiguracaoInicial; begin end;
procedure aSubMaquina.DefinirConfiguracaoInicial; begin end;
function aSubMaquina.Nome: string; begin Result := Name; end;
function aSubMaquina.Compilador: TComponent; begin Result := Owner; end;
function aSubMaquina.LocalizarEstadoString(nm: string; var E: aEstado): Boolean; begin Result := False; end;
function aSubMaquina.ObterEstadoNome(nm: string): aEstado; begin Result := nil; end;
procedure aSubMaquina.AdicionarEstado(E: aEstado); begin end;
procedure aSubMaquina.DefinirEstadoInicial(E: aEstado); begin end;
function aSubMaquina.LocalizarFuncaoString(nm: string; var F: aFuncao): Boolean; begin Result := False; end;
function aSubMaquina.ObterFuncaoNome(nm: string): aFuncao; begin Result := nil; end;
procedure aSubMaquina.AdicionarFuncao(F: aFuncao); begin end;

constructor aAcaoAdaptativa.CreateOwnerFunction(AOwner: TComponent; AFuncao: aFuncao);
begin
  inherited Create(AOwner);
end;
procedure aAcaoAdaptativa.AdicionarParametroEstado(E: aEstado); begin end;
procedure aAcaoAdaptativa.AdicionarParametroAtomo(Atomo: Integer); begin end;
procedure aAcaoAdaptativa.AdicionarParametroOffset(Offset: Integer); begin end;

constructor aFuncao.CreateName(AOwner: aSubMaquina; nm: string);
begin
  inherited Create(AOwner);
end;
procedure aFuncao.DefinirConfiguracaoInicial; begin end;
function aFuncao.AdicionarTipoVariavel(Tipo: Byte): Integer; begin Result := 0; end;
procedure aFuncao.DefinirAcaoElementar(Tipo: string; EstadoOrigem: aEstado; AtomoOrigem: Integer;
  ProximoEstado: aEstado; AtomoAEmpilhar: Integer; SubMaquina: aSubMaquina;
  Rotina: aRotinaSemantica; AcaoPre, AcaoPos: aAcaoAdaptativa;
  OrigemOffset, DestinoOffset, AtomoOrigemOffset, AtomoDestinoOffset: Integer);
begin end;

end.
