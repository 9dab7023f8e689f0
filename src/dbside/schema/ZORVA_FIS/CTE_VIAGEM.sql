-- Trips from which CT-es are generated.
CREATE TABLE ZORVA_FIS.CTE_VIAGEM (
    ID_CTE_VIAGEM  NUMBER(10) NOT NULL PRIMARY KEY,
    -- The issuer entity of the trip's CT-es (ZORVA_VEN.ENTIDADE).
    ID_EMITENTE    NUMBER(10),
    DATA_EMISSAO   DATE,
    DATA_SAIDA     DATE,
    DATA_ENTREGA   DATE,
    -- 1: the trip is made by a subcontracted carrier.
    SUBCONTRATACAO NUMBER(1),
    -- 1: the trip runs on the carrier's own fleet (no freight letter).
    SUBCONTRATADO_FROTA_PROPRIA NUMBER(1),
    -- The trip's vehicles (ZORVA_FRO.EQUIPAMENTO): the tractor unit and up to three trailers.
    CODIGO_VEICULO1 NUMBER(10),
    CODIGO_VEICULO2 NUMBER(10),
    CODIGO_VEICULO3 NUMBER(10),
    CODIGO_VEICULO4 NUMBER(10),
    -- "P" while the trip is being planned: CT-es may still join it.
    SITUACAO        VARCHAR2(1),
    -- 1: one of the trip's CT-es was imported from another system's XML.
    EXISTE_CTE_IMPORTACAO NUMBER(1)
);
