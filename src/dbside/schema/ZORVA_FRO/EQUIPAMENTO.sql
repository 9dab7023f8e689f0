-- Fleet equipment (vehicles). TIPO_RODADO 3 is a tractor unit; SITUACAO_BLOQUEIO "B" blocked,
-- "D" free; DATA_BAIXA set once the equipment was written off.
CREATE TABLE ZORVA_FRO.EQUIPAMENTO (
    CODIGO_EQUIPAMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO           VARCHAR2(100),
    MARCA               VARCHAR2(40),
    MODELO              VARCHAR2(40),
    NUMERO_PLACA        VARCHAR2(8),
    UF                  VARCHAR2(2),
    RENAVAM             VARCHAR2(11),
    TARA_KG             NUMBER(10),
    CAPACIDADE_KG       NUMBER(10),
    CAPACIDADE_M3       NUMBER(10),
    TIPO_RODADO         NUMBER(2),
    SITUACAO_BLOQUEIO   VARCHAR2(1),
    DATA_BAIXA          DATE,
    CONDICAO_EQUIPAMENTO  VARCHAR2(1),
    CODIGO_PROPRIETARIO   NUMBER(10),
    RNTRC                 VARCHAR2(8),
    ATIVO_INATIVO         VARCHAR2(1),
    -- The city where the vehicle is licensed (its state is UF).
    CIDADE                VARCHAR2(60),
    -- The body type of the CT-e layout (00 not applicable, 01 open, ...).
    TIPO_CARROCERIA       NUMBER(2)
);
