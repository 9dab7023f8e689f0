-- Per-company parameters of a commitment: the shortest due term of its titles.
CREATE TABLE ZORVA_FIN.PARAMETROS_EMPENHO (
    CODIGO_EMPRESA          NUMBER(4) NOT NULL,
    CODIGO_EMPENHO          NUMBER(10) NOT NULL,
    DIAS_MINIMO_VENCIMENTO  NUMBER(5)
);
