-- Closed fiscal ('I') and accounting ('C') periods of a company, by month: what
-- PKG_FECHAMENTO.CONSULTA_FECHAMENTO reads.
CREATE TABLE ZORVA_FIS.FECHAMENTO_PERIODO (
    CODIGO_EMPRESA  NUMBER(4) NOT NULL,
    TIPO            VARCHAR2(1) NOT NULL,
    MES_ANO         VARCHAR2(7) NOT NULL,
    PRIMARY KEY (CODIGO_EMPRESA, TIPO, MES_ANO)
);
