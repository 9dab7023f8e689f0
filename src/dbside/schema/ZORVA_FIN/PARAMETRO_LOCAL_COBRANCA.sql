-- The collecting (local) company each user's payable titles from inbound invoices take, per company.
CREATE TABLE ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA (
    CODIGO_EMPRESA        NUMBER(4) NOT NULL,
    USUARIO               VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA_LOCAL  NUMBER(4)
);
