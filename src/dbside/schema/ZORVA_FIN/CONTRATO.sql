-- Contracts of the companies; a null supplier serves any supplier.
CREATE TABLE ZORVA_FIN.CONTRATO (
    ID_CONTRATO        NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA     NUMBER(4),
    ID_TIPO_CONTRATO   NUMBER(10),
    CODIGO_FORNECEDOR  NUMBER(10),
    DATA_EMISSAO       DATE,
    DATA_VENCIMENTO    DATE,
    VALOR              NUMBER(15,2)
);
