-- PIS/COFINS tax situations; OPERACAO "S" for outbound. CODIGO_TIPO_TRIBUTACAO 1 is taxed at
-- the rates, 2 and 3 have a base but no rate, any other has neither.
CREATE TABLE ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (
    CODIGO_SITUACAO_PIS_COFINS  VARCHAR2(2) NOT NULL PRIMARY KEY,
    DESCRICAO                   VARCHAR2(100),
    OPERACAO                    VARCHAR2(1),
    CODIGO_TIPO_TRIBUTACAO      NUMBER(2)
);
