-- The companies a database user may see. A user without rows sees every company.
CREATE TABLE ZORVA.EMPRESA_USUARIO (
    USUARIO         VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA  NUMBER(4) NOT NULL
);
