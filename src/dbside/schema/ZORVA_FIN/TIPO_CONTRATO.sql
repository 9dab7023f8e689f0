-- Kinds of contract. TIPO: FO supply, DP expenses, CG others that give payable titles; the
-- supplier of their titles when the contract names none.
CREATE TABLE ZORVA_FIN.TIPO_CONTRATO (
    ID_TIPO_CONTRATO        NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO               VARCHAR2(60),
    TIPO                    VARCHAR2(2),
    CODIGO_FORNECEDOR_TIT   NUMBER(10)
);
