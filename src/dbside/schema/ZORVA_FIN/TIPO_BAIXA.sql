-- Settlement types: TIPO 'D' money, 'F' invoice, 'C' cancellation ...
CREATE TABLE ZORVA_FIN.TIPO_BAIXA (
    CODIGO_TIPO_BAIXA  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO          VARCHAR2(100),
    TIPO               VARCHAR2(1),
    -- 2: a conversion of this type moves the agent's commission to the new titles.
    GERAR_ESTORNO_COMISSAO  NUMBER(1)
);
